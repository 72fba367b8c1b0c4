// Untextured pieces (the white texture) skip the texture read: on a software rasteriser that read
// is most of the cost of a full-screen backdrop or a large panel.
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
