// The line graph's points and its drawing: one value per index, scaled into the element's box.
#include "gui/elements/line_graph.hpp"

#include <cmath>

#include "core/interface/interface_records.hpp"
#include "core/state.hpp"

namespace ui {

line_graph::line_graph(uint32_t points) : lines(points), count(points) { }

// A graph that was drawn owns a GL buffer, made while the context was current; one never drawn
// owns none and makes no GL call here.
line_graph::~line_graph() {
	lines.release();
}

void line_graph::set_data_points_in_range(std::span<float const> values, float minimum, float maximum) {
	heights.assign(values.begin(), values.end());
	float const range = maximum - minimum;
	for(auto& h : heights)
		h = range != 0.0f && std::isfinite(range) ? (h - minimum) / range : 0.5f;
	lines.set_y(heights);
}

void line_graph::set_data_points(std::span<float const> values) {
	float minimum = 0.0f;
	float maximum = 0.0f;
	bool any = false;
	for(float v : values) {
		if(!std::isfinite(v))
			continue;
		minimum = any ? std::min(minimum, v) : v;
		maximum = any ? std::max(maximum, v) : v;
		any = true;
	}
	set_data_points_in_range(values, minimum, maximum);
}

void line_graph::render(sys::state& state, int32_t x, int32_t y) {
	using enum sys::colour_blind_mode;
	auto const mode = state.user_settings.color_blind_mode;
	uint32_t const routine = has_color ? ogl::routine::coloured_line : ogl::routine::line;
	float const fx = float(x);
	float const fy = float(y);
	float const w = float(base_data.size_x);
	float const h = float(base_data.size_y);
	if(mode >= protanopia && mode <= tritanopia)
		ogl::draw_line_strip(state, lines, fx, fy, w, h, routine, ogl::color3{0.0f, 0.0f, 0.0f}, 4.0f);
	ogl::color3 colour = color;
	if(!has_color) {
		if(sys::red_green_blind(mode))
			colour = {1.0f, 1.0f, 1.0f};
		else if(mode == achromatopsia)
			colour = {0.0f, 0.0f, 0.0f};
		else
			colour = {1.0f, 1.0f, 0.0f};
	}
	ogl::draw_line_strip(state, lines, fx, fy, w, h, routine, colour, 2.0f);
}

} // namespace ui
