// The meshes' glossy toy plastic, all of it per pixel here: the ramp from shade to base, the
// darker underside, the rim and the specular spot.
in vec3 vRay;
in vec3 vToEye;
in vec3 vHalf;
in vec2 vClipDepth;
flat in vec3 vEye;
flat in vec3 vNormalMatrix0;
flat in vec3 vNormalMatrix1;
flat in vec3 vNormalMatrix2;
flat in vec4 vBase;
flat in vec4 vShadeAndGloss;
uniform vec2 eyeClipDepth;  // the eye's own clip-space z and w
uniform vec3 toLight;
uniform vec3 rimColor;
out vec4 fragColor;
#include "toon_lighting.glsl"
void main() {
    // Where the ray first meets the sphere of diameter one round the origin: eye + t * ray.
    float a = dot(vRay, vRay), b = dot(vEye, vRay), c = dot(vEye, vEye) - 0.25;
    float reach = b * b - a * c;
    if (reach < 0.0) discard;
    float t = (-b - sqrt(reach)) / a;
    vec3 n = normalize(mat3(vNormalMatrix0, vNormalMatrix1, vNormalMatrix2) * (vEye + vRay * t));
    // The hit lies on the same ray as the quad's point: the same way to the eye.
    vec3 shading = ToonShading(n, vToEye, toLight);
    fragColor = vec4(ToonColor(shading, vShadeAndGloss.rgb, vBase.rgb, rimColor, dot(n, vHalf), vShadeAndGloss.a),
                     vBase.a);
    // Clip space is linear along the ray too: the hit's depth from the eye's and the quad's.
    vec2 clip = mix(eyeClipDepth, vClipDepth, t);
    gl_FragDepth = clamp(0.5 + 0.5 * clip.x / clip.y, 0.0, 1.0);
}
