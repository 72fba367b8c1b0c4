layout(location = 0) in vec2 position;
layout(location = 1) in vec3 color;
out vec3 vColor;
void main() {
    vColor = color;
    gl_Position = vec4(position * 2.0 - 1.0, 0.0, 1.0);
}
