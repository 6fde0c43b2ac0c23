// Borders, coasts and railroads: the line's texture as it is.
in vec2 tex_coord;
out vec4 frag_color;

uniform sampler2D line_texture;

vec4 gamma_correct(vec4 colour);

void main() {
	frag_color = gamma_correct(texture(line_texture, tex_coord));
}
