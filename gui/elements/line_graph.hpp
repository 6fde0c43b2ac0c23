// A series of values drawn as a line across the element's box: x the index, evenly spaced from
// edge to edge, y the value scaled into the box.
#pragma once

#include <span>

#include "graphics/primitives.hpp"
#include "gui/framework/element.hpp"

namespace ui {

class line_graph : public element {
public:
	ogl::lines lines;
	bool has_color = false;
	ogl::color3 color = {1.0f, 1.0f, 1.0f};
	uint32_t count = 0;

	// Every point at half height until values come.
	explicit line_graph(uint32_t points);
	~line_graph() override;

	// Heights by the values' own range (all at half height when it is empty); NaN values sit at
	// half height, missing ones repeat the last.
	void set_data_points(std::span<float const> values);
	// Heights by a given range, held within the box.
	void set_data_points_in_range(std::span<float const> values, float minimum, float maximum);

	// A black outline first in the colour-blind modes 1 to 3, then the line.
	void render(sys::state& state, int32_t x, int32_t y) override;

private:
	std::vector<float> heights;
};

} // namespace ui
