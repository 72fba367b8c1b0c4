// A contact shadow: a smooth bell, full at the centre and nothing at the rim, so that shadows
// overlap softly.
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    vec2 p = vUv * 2.0 - 1.0;
    float fall = max(1.0 - dot(p, p), 0.0);
    fragColor = vec4(vColor.rgb, vColor.a * fall * fall);
}
