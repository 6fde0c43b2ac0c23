// The heights a line graph was given, read back from its line strip (one vertex of four floats a
// point: x, y, then the point's height in the box from 0 to 1 at offset 3).
#pragma once
#include <cstddef>
#include <vector>

#include "gui/elements/line_graph.hpp"

namespace test_support {

inline std::vector<float> line_heights(ui::line_graph const& g) {
	std::vector<float> out;
	auto const v = g.lines.vertices();
	for(size_t i = 0; i + 3 < v.size(); i += 4)
		out.push_back(v[i + 3]);
	return out;
}

} // namespace test_support
