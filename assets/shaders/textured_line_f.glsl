// A river: its texture tinted by the water colour map (mid-grey changes nothing).
in vec2 tex_coord;
in vec2 map_coord;
out vec4 frag_color;

uniform sampler2D line_texture;
uniform sampler2D colormap_water;

vec4 gamma_correct(vec4 colour);

void main() {
	vec4 texel = texture(line_texture, tex_coord);
	vec3 tint = 2.0 * texture(colormap_water, map_coord).rgb;
	frag_color = gamma_correct(vec4(texel.rgb * tint, texel.a));
}
