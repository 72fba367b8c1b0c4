// The meshes' glossy toy plastic: everything but the spot changes slowly over the surface and is
// worked out per vertex; only the spot, which is small and sharp, needs every pixel.
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
uniform mat4 model;
uniform mat4 viewProjection;
uniform mat3 normalMatrix;
uniform vec3 toLight;
uniform vec3 cameraPosition;
out vec3 vNormal;
out vec3 vHalf;
out vec3 vShading;  // the ramp from shade to base, the underside's darkening, the rim
#include "toon_lighting.glsl"
void main() {
    vec4 world = model * vec4(position, 1.0);
    vec3 n = normalize(normalMatrix * normal);
    vec3 v = normalize(cameraPosition - world.xyz);
    vShading = ToonShading(n, v, toLight);
    vNormal = n;
    vHalf = toLight + v;
    gl_Position = viewProjection * world;
}
