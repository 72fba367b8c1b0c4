in vec2 vUv;
in vec4 vColor;
uniform sampler2D coverage;
out vec4 fragColor;
void main() {
    fragColor = vec4(vColor.rgb, vColor.a * texture(coverage, vUv).r);
}
