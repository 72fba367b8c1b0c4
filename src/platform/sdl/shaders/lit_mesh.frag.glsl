in vec3 vNormal;
in vec3 vHalf;
in vec3 vShading;
uniform vec4 baseColor;
uniform vec4 shadeColor;
uniform vec3 rimColor;
uniform float gloss;
out vec4 fragColor;
#include "toon_lighting.glsl"
void main() {
    float cosHalf = dot(normalize(vNormal), normalize(vHalf));
    fragColor = vec4(ToonColor(vShading, shadeColor.rgb, baseColor.rgb, rimColor, cosHalf, gloss), baseColor.a);
}
