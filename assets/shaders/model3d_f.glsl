// A model's texture.
in vec2 tex_coord;
out vec4 frag_color;

uniform sampler2D texture_sampler;

vec4 gamma_correct(vec4 colour);

void main() {
	frag_color = gamma_correct(texture(texture_sampler, tex_coord));
}
