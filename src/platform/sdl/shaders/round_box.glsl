// The signed distance (negative inside) from p to a box of half size halfSize round the origin,
// its corners rounded to radius r.
float RoundBox(vec2 p, vec2 halfSize, float r) {
    vec2 d = abs(p) - halfSize + r;
    return length(max(d, 0.0)) + min(max(d.x, d.y), 0.0) - r;
}
