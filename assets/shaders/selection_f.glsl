// A marker's texture, upright: the quad's v grows up the map, the image's rows down.
in vec2 tex_coord;
out vec4 frag_color;

uniform sampler2D texture_sampler;

vec4 gamma_correct(vec4 colour);

void main() {
	frag_color = gamma_correct(texture(texture_sampler, vec2(tex_coord.x, 1.0 - tex_coord.y)));
}
