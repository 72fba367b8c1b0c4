// Icons as signed distances, laid out on a square from -1 to 1 and scaled to the shorter half
// side; the uv is the pixel's offset from the shape's middle.
in vec2 vUv;
in vec4 vColor;
in vec4 vShape;
out vec4 fragColor;
float Segment(vec2 p, vec2 a, vec2 b) {
    vec2 pa = p - a, ba = b - a;
    return length(pa - ba * clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0));
}
#include "round_box.glsl"
// An arc of the circle of radius r round c, within `spread` radians either side of +x.
float Arc(vec2 p, vec2 c, float r, float spread) {
    vec2 q = p - c;
    if (abs(atan(q.y, q.x)) <= spread) return abs(length(q) - r);
    vec2 end = c + r * vec2(cos(spread), (q.y < 0.0 ? -1.0 : 1.0) * sin(spread));
    return length(p - end);
}
float Icon(float icon, vec2 p) {
    float w = 0.14;
    if (icon < 1.5)
        return min(Segment(p, vec2(-0.5, -0.5), vec2(0.5, 0.5)), Segment(p, vec2(-0.5, 0.5), vec2(0.5, -0.5))) - w;
    if (icon < 2.5) return Segment(p, vec2(-0.55, 0.0), vec2(0.55, 0.0)) - w;
    if (icon < 3.5)
        return min(Segment(p, vec2(-0.55, 0.0), vec2(0.55, 0.0)), Segment(p, vec2(0.0, -0.55), vec2(0.0, 0.55))) - w;
    if (icon < 4.5) {
        float r = length(p);
        float teeth = 0.6 + 0.16 * smoothstep(-0.25, 0.25, cos(8.0 * atan(p.y, p.x)));
        return max(r - teeth, 0.24 - r);
    }
    if (icon < 5.5) {
        float body = RoundBox(p - vec2(-0.5, 0.0), vec2(0.14, 0.2), 0.04);
        float cone = max(max(-0.45 - p.x, p.x + 0.05), abs(p.y) - (0.2 + (p.x + 0.45) * 0.95));
        float waves = min(Arc(p, vec2(-0.05, 0.0), 0.36, 0.8), Arc(p, vec2(-0.05, 0.0), 0.64, 0.8)) - w * 0.7;
        return min(min(body, cone), waves);
    }
    if (icon > 6.5) {
        // A five-pointed star, points up: fold the plane into one tenth, then the edge of a point.
        vec2 k1 = vec2(0.809017, -0.587785);
        vec2 k2 = vec2(-k1.x, k1.y);
        vec2 q = vec2(abs(p.x), -p.y);
        q -= 2.0 * max(dot(k1, q), 0.0) * k1;
        q -= 2.0 * max(dot(k2, q), 0.0) * k2;
        q.x = abs(q.x);
        q.y -= 0.95;
        vec2 ba = 0.42 * vec2(-k1.y, k1.x) - vec2(0.0, 1.0);
        float h = clamp(dot(q, ba) / dot(ba, ba), 0.0, 0.95);
        return length(q - ba * h) * sign(q.y * ba.x - q.x * ba.y);
    }
    float phone = abs(RoundBox(p, vec2(0.3, 0.56), 0.12)) - w * 0.6;
    float inner = min(Segment(p, vec2(-0.56, -0.24), vec2(-0.56, 0.24)), Segment(p, vec2(0.56, -0.24), vec2(0.56, 0.24)));
    float outer = min(Segment(p, vec2(-0.8, -0.12), vec2(-0.8, 0.12)), Segment(p, vec2(0.8, -0.12), vec2(0.8, 0.12)));
    return min(phone, min(inner, outer) - w * 0.55);
}
void main() {
    float s = min(vShape.x, vShape.y);
    float d = Icon(vShape.w, vUv / s) * s;
    fragColor = vec4(vColor.rgb, vColor.a * clamp(0.5 - d, 0.0, 1.0));
}
