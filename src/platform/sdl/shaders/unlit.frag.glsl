// An unlit material is its base colour alone.
in vec3 vNormal;
in vec3 vWorld;
in vec2 vLocal;
uniform vec4 baseColor;
out vec4 fragColor;
void main() {
    fragColor = baseColor;
}
