// Label glyphs from the distance-field atlas (inside above 0.5), white or black, slightly
// transparent unless opaque.
in vec2 tex_coord;
out vec4 frag_color;

uniform sampler2D texture_sampler;
uniform float is_black;
uniform float opaque;

vec4 gamma_correct(vec4 colour);

void main() {
	float d = texture(texture_sampler, tex_coord).r;
	float w = max(fwidth(d), 0.0001);
	float alpha = smoothstep(0.5 - w, 0.5 + w, d);
	vec3 colour = mix(vec3(1.0), vec3(0.0), is_black);
	frag_color = gamma_correct(vec4(colour, alpha * mix(0.8, 1.0, opaque)));
}
