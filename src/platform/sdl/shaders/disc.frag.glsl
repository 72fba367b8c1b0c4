// A particle: a disc with an edge soft over a sixteenth of its radius, worked out from the quad's
// texture coordinates (0 to 1 across): cheaper than reading a texture on a software rasteriser.
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    vec2 p = vUv * 2.0 - 1.0;
    fragColor = vec4(vColor.rgb, vColor.a * clamp(16.0 - 16.0 * length(p), 0.0, 1.0));
}
