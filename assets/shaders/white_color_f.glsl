// Plain white.
out vec4 frag_color;

vec4 gamma_correct(vec4 colour);

void main() {
	frag_color = gamma_correct(vec4(1.0));
}
