// Placement curves of the map labels.
#include "mapview/label_curves.hpp"

#include <algorithm>
#include <cmath>
#include <limits>


#include "core/map_state.hpp"
#include "core/state.hpp"

namespace map {

namespace {

constexpr float ridge = 0.00001f;
constexpr int32_t grid_rows = 15;

float distance(glm::vec2 a, glm::vec2 b) noexcept {
	float const dx = a.x - b.x;
	float const dy = a.y - b.y;
	return std::sqrt(dx * dx + dy * dy);
}

// Solves m x = r in place by elimination with partial pivoting; false when a pivot is not above 0 or a
// result is not finite.
template<size_t n>
bool solve(std::array<std::array<double, n>, n>& m, std::array<double, n>& r) noexcept {
	for(size_t col = 0; col < n; ++col) {
		size_t pivot = col;
		for(size_t row = col + 1; row < n; ++row)
			if(std::fabs(m[row][col]) > std::fabs(m[pivot][col]))
				pivot = row;
		if(!(std::fabs(m[pivot][col]) > 0.0))
			return false;
		std::swap(m[col], m[pivot]);
		std::swap(r[col], r[pivot]);
		for(size_t row = col + 1; row < n; ++row) {
			double const f = m[row][col] / m[col][col];
			for(size_t k = col; k < n; ++k)
				m[row][k] -= f * m[col][k];
			r[row] -= f * r[col];
		}
	}
	for(size_t col = n; col-- > 0;) {
		double v = r[col];
		for(size_t k = col + 1; k < n; ++k)
			v -= m[col][k] * r[k];
		r[col] = v / m[col][col];
		if(!std::isfinite(r[col]))
			return false;
	}
	return true;
}

// The basis row of a fit point: (1, u, u^2, u^3 / 8), its first `terms` entries.
template<size_t n>
std::array<double, n> basis(double u) noexcept {
	std::array<double, 4> const all = {1.0, u, u * u, u * u * u / 8.0};
	std::array<double, n> b;
	for(size_t i = 0; i < n; ++i)
		b[i] = all[i];
	return b;
}

template<size_t n>
std::optional<std::array<float, 4>> fit_terms(std::span<glm::vec2 const> fit) noexcept {
	std::array<std::array<double, n>, n> m = {};
	std::array<double, n> r = {};
	for(auto p : fit) {
		auto const b = basis<n>(double(p.x));
		for(size_t i = 0; i < n; ++i) {
			for(size_t j = 0; j < n; ++j)
				m[i][j] += b[i] * b[j];
			r[i] += b[i] * double(p.y);
		}
	}
	// The curves' systems are means, the straight line's sums; the ridge is the same for all.
	double const scale = n > 2 ? 1.0 / double(fit.size()) : 1.0;
	for(size_t i = 0; i < n; ++i) {
		for(size_t j = 0; j < n; ++j)
			m[i][j] *= scale;
		m[i][i] += double(ridge);
		r[i] *= scale;
	}
	if(!solve(m, r))
		return std::nullopt;
	std::array<float, 4> c = {};
	for(size_t i = 0; i < n; ++i)
		c[i] = float(r[i]);
	return c;
}

// The number of different u among the fit points, counted up to `enough` (at most 4).
size_t distinct_u(std::span<glm::vec2 const> fit, size_t enough) noexcept {
	std::array<float, 4> seen = {};
	size_t count = 0;
	for(auto p : fit) {
		if(std::find(seen.begin(), seen.begin() + ptrdiff_t(count), p.x) != seen.begin() + ptrdiff_t(count))
			continue;
		seen[count++] = p.x;
		if(count >= enough)
			break;
	}
	return count;
}

// The row of the grid at which half of the samples have been passed.
struct median_row {
	float y = 0.0f;
	float x = 0.0f;
	float width = 0.0f;
};

} // namespace

bool label_curve_fits(std::array<float, 4> const& c, float text_width) noexcept {
	float const h = 1.0f / (2.0f * text_width);
	auto const slope = [&](float t) { return c[1] + c[2] * t / 2.0f + 3.0f * c[3] * t * t / 8.0f; };
	for(int64_t i = 0;; ++i) {
		float const t = float(i) * h;
		if(!(t <= 1.0f))
			return true;
		float const f = c[0] + c[1] * t + c[2] * t * t / 4.0f + c[3] * t * t * t / 8.0f;
		if(!(f >= 0.0f && f <= 1.0f))
			return false;
		if(!(std::fabs(slope(t) - slope(t - h)) / h < 0.45f))
			return false;
	}
}

std::optional<std::array<float, 4>> fit_label_curve(std::span<glm::vec2 const> fit, size_t terms) noexcept {
	if(terms < 2 || terms > 4)
		return std::nullopt;
	if(fit.empty()) // the ridge alone: every coefficient 0
		return terms == 2 ? std::optional(std::array<float, 4>{}) : std::nullopt;
	if(distinct_u(fit, 2) < 2) {
		if(terms > 2)
			return std::nullopt;
		// One column of points: the line through them is the level one at their mean.
		double sum = 0.0;
		for(auto p : fit)
			sum += double(p.y);
		return std::array<float, 4>{float(sum / double(fit.size())), 0.0f, 0.0f, 0.0f};
	}
	switch(terms) {
	case 4:
		return fit_terms<4>(fit);
	case 3:
		return fit_terms<3>(fit);
	default:
		return fit_terms<2>(fit);
	}
}

label_extent find_label_extent(sys::state const& s, region_set const& regions) noexcept {
	constexpr float largest = 3.4028235e38f;
	label_extent e{{largest, largest}, {0.0f, 0.0f}};
	auto const& c = s.container;
	// One pass over the provinces with a membership test: the same minima and maxima as a pass over
	// the provinces of each region of the group in turn.
	for(auto q : c.province_range()) {
		if(!regions.contains(c.province.connected_region_id[q]))
			continue;
		glm::vec2 const m = c.province.mid_point[q];
		e.min.x = std::min(e.min.x, m.x);
		e.min.y = std::min(e.min.y, m.y);
		e.max.x = std::max(e.max.x, m.x);
		e.max.y = std::max(e.max.y, m.y);
	}
	return e;
}

cluster_counts cluster_counts_for(size_t n, uint8_t mode) noexcept {
	size_t const base = mode == 3 ? 4 : (mode == 2 ? 3 : 2);
	size_t const k = std::max(base, n / 40);
	int32_t const g = std::clamp(int32_t(std::log(double(k + 1))), 1, 3);
	return {std::min(k, n), g};
}

int32_t nearest_centre(clusters const& c, glm::vec2 p) noexcept {
	// Distances are compared as the square roots they are, ties to the lower centre; a root is taken
	// only where the squared distance is smaller than the best so far, as a larger square never has
	// a smaller root.
	int32_t best = -1;
	float best_square = 0.0f;
	float best_distance = 0.0f;
	for(size_t i = 0; i < c.centres.size(); ++i) {
		if(!c.valid[i])
			continue;
		float const dx = p.x - c.centres[i].x;
		float const dy = p.y - c.centres[i].y;
		float const square = dx * dx + dy * dy;
		if(best < 0 || square < best_square) {
			float const dist = std::sqrt(square);
			if(best < 0 || dist < best_distance) {
				best = int32_t(i);
				best_square = square;
				best_distance = dist;
			}
		}
	}
	return best;
}

clusters cluster_samples(std::span<glm::vec2 const> samples, size_t k, int32_t iterations) {
	k = std::min(k, samples.size());
	clusters c{std::vector<glm::vec2>(samples.begin(), samples.begin() + ptrdiff_t(k)), std::vector<uint8_t>(k, 1)};
	std::vector<glm::vec2> sums(k);
	std::vector<uint32_t> counts(k);
	for(int32_t round = 0; round < iterations; ++round) {
		std::fill(sums.begin(), sums.end(), glm::vec2(0.0f));
		std::fill(counts.begin(), counts.end(), 0u);
		for(auto p : samples) {
			int32_t const i = nearest_centre(c, p);
			if(i < 0)
				continue;
			sums[size_t(i)] += p;
			++counts[size_t(i)];
		}
		for(size_t i = 0; i < k; ++i) {
			if(counts[i] == 0)
				c.valid[i] = 0;
			else if(c.valid[i])
				c.centres[i] = sums[i] / float(counts[i]);
		}
	}
	return c;
}

std::optional<text_line> place_label(sys::state const& s, world_map const& d, text::glyph_run glyphs, float text_width,
	region_set const& regions, uint8_t mode) {
	// A text of no width has no size to fit the curve's steps to.
	if(!(text_width > 0.0f) || !std::isfinite(text_width))
		return std::nullopt;
	float const map_w = float(d.size_x);
	float const map_h = float(d.size_y);
	if(d.size_x == 0 || d.size_y == 0 || d.province_id_map.size() < size_t(d.size_x) * d.size_y)
		return std::nullopt;
	auto const& c = s.container;

	auto const extent = find_label_extent(s, regions);
	if(extent.max.x - extent.min.x > 0.9f * map_w)
		return std::nullopt;

	// The sampling box and grid.
	float const margin_x = map_w / 100.0f;
	float const margin_y = map_h / 50.0f;
	float left = extent.min.x - margin_x;
	if(!(left > 0.0f))
		left = 0.0f;
	float const right = std::min(extent.max.x + margin_x, map_w);
	float top = extent.min.y - margin_y;
	if(!(top > 0.0f))
		top = 0.0f;
	float const bottom = std::min(extent.max.y + margin_y, map_h);
	float const box_w = right - left;
	float const box_h = bottom - top;
	if(!(box_w > 0.0f) || !(box_h > 0.0f))
		return std::nullopt; // no province of the group (or a map point outside the map)
	float const columns = std::max(10.0f, 15.0f * box_w / box_h);
	float const step_x = box_w / columns;
	float const step_y = box_h / float(grid_rows);

	std::vector<glm::vec2> samples;
	std::array<uint32_t, grid_rows> row_count = {};
	std::array<float, grid_rows> row_left = {};
	double const pixels = double(d.province_id_map.size());
	for(int32_t r = 0; r < grid_rows; ++r) {
		row_left[size_t(r)] = map_w;
		for(int32_t col = 0; float(col) < columns; ++col) {
			float const x = step_x * float(col) + left;
			float const y = step_y * float(r) + top;
			double const index = std::trunc(double(y)) * double(map_w) + std::trunc(double(x));
			if(!(index >= 0.0 && index < pixels))
				continue;
			uint16_t const id = d.province_id_map[size_t(index)];
			if(id == 0 || id > c.province_size())
				continue;
			if(!regions.contains(c.province.connected_region_id[dcon::province_id{id}]))
				continue;
			samples.emplace_back(x, y);
			++row_count[size_t(r)];
			row_left[size_t(r)] = std::min(row_left[size_t(r)], x);
		}
	}
	size_t const n = samples.size();
	median_row median;
	for(int32_t r = 0, passed = 0; r < grid_rows; ++r) {
		passed += int32_t(row_count[size_t(r)]);
		if(size_t(2 * passed) > n) {
			median = {step_y * float(r) + top, row_left[size_t(r)], step_x * float(row_count[size_t(r)])};
			break;
		}
	}
	if(n < 2)
		return std::nullopt;

	// Clustering, then the centres that lie among others, and the samples nearest to them.
	auto const counts = cluster_counts_for(n, mode);
	auto const cl = cluster_samples(samples, counts.k);
	size_t const k = cl.centres.size();
	std::vector<uint8_t> retained(k, 0);
	size_t retained_count = 0;
	for(size_t i = 0; i < k; ++i) {
		if(!cl.valid[i])
			continue;
		float nearest = std::numeric_limits<float>::infinity();
		for(size_t j = 0; j < k; ++j)
			if(j != i && cl.valid[j])
				nearest = std::min(nearest, distance(cl.centres[i], cl.centres[j]));
		int32_t closer = 0;
		for(size_t j = 0; j < k; ++j)
			if(j != i && cl.valid[j] && distance(cl.centres[i], cl.centres[j]) < 1.2f * nearest)
				++closer;
		if(closer >= counts.g) {
			retained[i] = 1;
			++retained_count;
		}
	}
	if(retained_count < 2)
		retained = cl.valid;

	std::vector<glm::vec2> kept;
	for(auto p : samples) {
		int32_t const i = nearest_centre(cl, p);
		if(i >= 0 && retained[size_t(i)])
			kept.push_back(p);
	}
	glm::vec2 sum(0.0f);
	for(auto p : kept)
		sum += p;
	glm::vec2 const mean = sum / float(kept.size());
	float spread = 0.0f;
	for(auto p : kept)
		spread += (p.x - mean.x) * (p.x - mean.x);
	spread = 3.0f * (spread / float(kept.size()));
	float dx_min = 0.0f, dx_max = 0.0f, dy_min = 0.0f, dy_max = 0.0f;
	for(auto p : kept) {
		float const dx = p.x - mean.x;
		float const dy = p.y - mean.y;
		if(dx * dx < spread) {
			dx_max = std::max(dx_max, dx);
			dx_min = std::min(dx_min, dx);
		}
		dy_max = std::max(dy_max, dy);
		dy_min = std::min(dy_min, dy);
	}

	// The label box.
	std::array<glm::vec2, 4> const corners = {glm::vec2(mean.x + dx_min, mean.y), glm::vec2(mean.x, mean.y + dy_min + step_y),
		glm::vec2(mean.x + dx_max, mean.y), glm::vec2(mean.x, mean.y + dy_max - step_y)};
	glm::vec2 lo = corners[0], hi = corners[0];
	for(auto p : corners) {
		lo.x = std::min(lo.x, p.x);
		lo.y = std::min(lo.y, p.y);
		hi.x = std::max(hi.x, p.x);
		hi.y = std::max(hi.y, p.y);
	}
	glm::vec2 origin = lo;
	glm::vec2 size = hi - lo;
	if(size.x < 0.001f || size.y < 0.001f)
		return std::nullopt;

	// The fit points: retained centres within the box's width.
	std::vector<glm::vec2> fit;
	for(size_t i = 0; i < k; ++i) {
		if(!retained[i])
			continue;
		glm::vec2 const q = cl.centres[i];
		if(q.x >= origin.x && q.x <= origin.x + size.x)
			fit.emplace_back((q.x - origin.x) / size.x, (q.y - origin.y) / size.y);
	}

	auto const stored = [&](std::array<float, 4> const& coefficients) {
		return text_line{std::move(glyphs), coefficients, origin, size};
	};

	if(mode == 3)
		if(auto const cubic = fit_label_curve(fit, 4); cubic && label_curve_fits(*cubic, text_width))
			return stored(*cubic);
	if(mode == 2 || mode == 3)
		if(auto const quadratic = fit_label_curve(fit, 3); quadratic && label_curve_fits(*quadratic, text_width))
			return stored(*quadratic);

	auto const line = fit_label_curve(fit, 2);
	float c0 = line ? (*line)[0] : std::numeric_limits<float>::quiet_NaN();
	float c1 = line ? (*line)[1] : std::numeric_limits<float>::quiet_NaN();
	float t0 = 0.0f, t1 = 1.0f;
	if(std::fabs(c1) > 0.05f) {
		if(c1 > 0.01f) {
			t0 = -c0 / c1;
			t1 = (1.0f - c0) / c1;
		} else if(c1 < -0.01f) {
			t0 = (1.0f - c0) / c1;
			t1 = -c0 / c1;
		}
		t0 = std::clamp(t0, 0.0f, 1.0f);
		t1 = std::clamp(t1, 0.0f, 1.0f);
	}
	float const ex = size.x * (c0 + c1 * t0);
	float const ey = size.y * (c0 + c1 * t1);
	if(std::sqrt(ex * ex + ey * ey) <= 1.05f * median.width) {
		c0 = (median.y - origin.y) / size.y;
		c1 = 0.0f;
		origin.x = median.x;
		size.x = median.width;
	}
	if(size.x <= 0.75f * map_w && size.y <= 0.75f * map_h)
		return stored({c0, c1, 0.0f, 0.0f});
	return std::nullopt;
}

} // namespace map
