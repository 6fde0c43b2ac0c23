// An arrow's texture, dimmed where the path is not yet travelled; the head narrows to a point.
in vec2 tex_coord;
in float brightness;
in float head;
out vec4 frag_color;

uniform sampler2D unit_arrow;

vec4 gamma_correct(vec4 colour);

void main() {
	// Across the head the ribbon widens from 1 to 2 while the point's half-width falls from 2 to 0.
	if(head > 0.0 && abs(2.0 * tex_coord.y - 1.0) > 2.0 * (1.0 - head) / (1.0 + head))
		discard;
	vec4 colour = texture(unit_arrow, tex_coord);
	frag_color = gamma_correct(vec4(colour.rgb * brightness, colour.a));
}
