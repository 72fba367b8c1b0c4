// Rounded rectangles as signed distances (negative inside), so they stay crisp at any size. The
// uv is the pixel's offset from the shape's middle. Panels and icons are separate programs: a
// software rasteriser runs every branch of a shader, and the icons' maths over a whole panel costs
// more than the panel.
in vec2 vUv;
in vec4 vColor;
in vec4 vShape;
out vec4 fragColor;
#include "round_box.glsl"
void main() {
    float distance = RoundBox(vUv, vShape.xy, vShape.z);
    fragColor = vec4(vColor.rgb, vColor.a * clamp(0.5 - distance, 0.0, 1.0));
}
