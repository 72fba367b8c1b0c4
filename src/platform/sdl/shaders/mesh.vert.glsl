layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
uniform mat4 model;
uniform mat4 viewProjection;
uniform mat3 normalMatrix;
out vec3 vNormal;
out vec3 vWorld;
out vec2 vLocal;
void main() {
    vec4 world = model * vec4(position, 1.0);
    vWorld = world.xyz;
    vNormal = normalMatrix * normal;
    vLocal = position.xy;
    gl_Position = viewProjection * world;
}
