// Where a map label lies: the territory of a label group is sampled on a coarse grid, the samples are
// condensed by k-means, outlying centres and samples are dropped, and a cubic, quadratic or straight
// curve is fitted through the remaining centres, falling back to a simpler curve when one leaves its
// box or bends too sharply.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <glm/vec2.hpp>

#include "core/data_container_ids.hpp"
#include "text/glyph_run.hpp"

namespace sys {
struct state;
}

namespace map {
struct world_map;

// One label: its shaped glyphs along y = origin.y + f(t) * size.y, x = origin.x + t * size.x for t in
// [0, 1], with the curve's coefficients c0 .. c3; origin and size in map pixels (the box's left and
// top edges, its width and height).
struct text_line {
	text::glyph_run glyphs;
	std::array<float, 4> coefficients = {};
	glm::vec2 origin = {};
	glm::vec2 size = {};
};

// A set of connected region ids, one byte per possible id.
struct region_set {
	std::vector<uint8_t> members = std::vector<uint8_t>(65536, 0);
	[[nodiscard]] bool contains(uint16_t region) const noexcept {
		return members[region] != 0;
	}
	void add(std::span<uint16_t const> regions) noexcept {
		for(auto r : regions)
			members[r] = 1;
	}
	void remove(std::span<uint16_t const> regions) noexcept {
		for(auto r : regions)
			members[r] = 0;
	}
};

// The smallest and largest mid point coordinates of the provinces (land and sea) whose region is in
// the set: min starts at the largest float, max at 0.
struct label_extent {
	glm::vec2 min = {};
	glm::vec2 max = {};
};
[[nodiscard]] label_extent find_label_extent(sys::state const& s, region_set const& regions) noexcept;

// The clustering of the samples: k centres from the first k samples, exactly `iterations` rounds of
// assigning each sample to its nearest valid centre (ties to the lower centre) and moving each centre
// to the mean of its samples. A centre that gets no sample is invalid from then on.
struct clusters {
	std::vector<glm::vec2> centres;
	std::vector<uint8_t> valid;
};
[[nodiscard]] clusters cluster_samples(std::span<glm::vec2 const> samples, size_t k, int32_t iterations = 100);
// The nearest valid centre of a point, ties to the lower number; -1 when no centre is valid.
[[nodiscard]] int32_t nearest_centre(clusters const& c, glm::vec2 p) noexcept;
// The number of centres k and the neighbour threshold g for n samples in a label mode (1 to 3).
struct cluster_counts {
	size_t k = 0;
	int32_t g = 0;
};
[[nodiscard]] cluster_counts cluster_counts_for(size_t n, uint8_t mode) noexcept;

// Whether a fitted curve may carry a label: its test form c0 + c1 t + c2 t^2 / 4 + c3 t^3 / 8 stays in
// [0, 1] and its slope changes by less than 0.45 per unit between steps of 1 / (2 text_width), for the
// steps from 0 to 1.
[[nodiscard]] bool label_curve_fits(std::array<float, 4> const& coefficients, float text_width) noexcept;

// The least-squares curve through fit points (u, v) in the box's unit square, with the first `terms`
// of the basis (1, u, u^2, u^3 / 8): 4 the cubic, 3 the quadratic, 2 the straight line. The systems
// are solved in double with a ridge of 0.00001 on the diagonal (the curves' as means over the points,
// the line's as sums), so that close points give a curve, not rounding noise. Points that all share
// one u give no curve, and as a line the level line at their mean v; with no points all of the line's
// coefficients are 0.
[[nodiscard]] std::optional<std::array<float, 4>> fit_label_curve(std::span<glm::vec2 const> fit, size_t terms) noexcept;

// The label of a group: `glyphs` is the label's text shaped with the map font, `text_width` its width
// at size 1 and `mode` the label setting (1 straight, 2 up to quadratic, 3 up to cubic). Nothing when
// the group's territory spans the seam, gives fewer than two samples or a box of no size, or when the
// straight fallback is too large, or when the text has no usable width. The straight line's ends t0 and
// t1 (where it meets 0 and 1, clamped to [0, 1]) are 0 and 1 when |c1| <= 0.05: a nearly level line
// spans its box.
[[nodiscard]] std::optional<text_line> place_label(sys::state const& s, world_map const& d, text::glyph_run glyphs,
	float text_width, region_set const& regions, uint8_t mode);

} // namespace map
