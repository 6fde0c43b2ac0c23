// River tracing and river meshes.
#include "map/rivers.hpp"

#include <cstring>
#include <unordered_map>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "map/line_mesh.hpp"
#include "map/vertex_encoding.hpp"

namespace map {

namespace {

// A source (0) or a joint (1) is no body, so the walk in trace never steps onto either; a joint is
// taken up only in finish.
bool is_body(uint8_t c) noexcept {
	return c >= 2 && c < 16;
}

// The default (-1, -1) lies outside the image and stands for no pixel: a river's first frame has
// it as previous, and next.x < 0 means that no way on has been found yet.
struct pixel {
	int32_t x = -1;
	int32_t y = -1;
	bool operator==(pixel const&) const = default;
};

river_point centre_of(pixel p) noexcept {
	return river_point{float(p.x) + 0.5f, float(p.y) + 0.5f, 0};
}

// Left, right, up, down.
constexpr int32_t step_x[4] = {-1, 1, 0, 0};
constexpr int32_t step_y[4] = {0, 0, -1, 1};

struct tracer {
	std::vector<uint8_t> const& classes;
	std::vector<uint8_t> const& terrain;
	int32_t width;
	int32_t height;
	// One bit per pixel, kept across all rivers of the image, so a body pixel or joint once
	// claimed is not claimed again by a later river. Pixel index 130 is bit 2 of word 2.
	std::vector<uint64_t> visited;
	std::vector<river_line>& rivers;

	size_t index(pixel p) const noexcept {
		return size_t(p.x) + size_t(p.y) * size_t(width);
	}
	bool inside(pixel p) const noexcept {
		return p.x >= 0 && p.y >= 0 && p.x < width && p.y < height;
	}
	bool seen(pixel p) const noexcept {
		size_t const i = index(p);
		return ((visited[i / 64] >> (i % 64)) & 1) != 0;
	}
	void mark(pixel p) noexcept {
		size_t const i = index(p);
		visited[i / 64] |= uint64_t(1) << (i % 64);
	}
	uint8_t class_of(pixel p) const noexcept {
		return classes[index(p)];
	}
	static pixel neighbour(pixel p, int32_t k) noexcept {
		return pixel{p.x + step_x[k], p.y + step_y[k]};
	}

	// One river being traced: its points, the current and previous pixel, the next pixel found so far
	// and the neighbour to look at next. A branch is traced as a new frame on top of the one it leaves,
	// so that branching depth costs memory, not stack.
	struct frame {
		river_line points;
		pixel current;
		pixel previous;
		pixel next;
		int32_t neighbour = 0;
	};

	void enter(frame& f) {
		mark(f.current);
		f.points.push_back(centre_of(f.current));
		f.next = pixel{};
		f.neighbour = 0;
	}

	// The end of a river at f.current: into the river it joins, into the sea beside it, or where it is.
	void finish(frame& f) {
		pixel const at = f.current;
		bool joined = false;
		for(int32_t k = 0; k < 4 && !joined; ++k) {
			pixel const j = neighbour(at, k);
			if(!inside(j) || j == f.previous || seen(j) || class_of(j) != 1)
				continue;
			joined = true;
			mark(j);
			f.points.push_back(centre_of(j));
			for(int32_t m = 0; m < 4; ++m) {
				pixel const b = neighbour(j, m);
				// There is no seen() test here: the river being joined may have been traced
				// already, and its pixel is still needed as the shared last point that
				// trace_rivers looks up.
				if(inside(b) && !(b == at) && is_body(class_of(b))) {
					f.points.push_back(centre_of(b));
					break;
				}
			}
		}
		// Without a joint, a river ending on land is extended by one pixel into a neighbour of
		// terrain 255; one already on such a pixel stays as it is.
		if(!joined && terrain[index(at)] != 255) {
			for(int32_t k = 0; k < 4; ++k) {
				pixel const m = neighbour(at, k);
				if(inside(m) && !(m == f.previous) && terrain[index(m)] == 255) {
					f.points.push_back(centre_of(m));
					break;
				}
			}
		}
		f.points.front().key = 1;
		f.points.back().key = 1;
	}

	river_line trace(pixel start) {
		std::vector<frame> stack;
		stack.push_back(frame{{}, start, pixel{}, pixel{}, 0});
		enter(stack.back());
		while(true) {
			// Fetched anew on each round, since push_back may move the frames and pop_back removes
			// one.
			frame& f = stack.back();
			bool branched = false;
			while(f.neighbour < 4) {
				pixel const n = neighbour(f.current, f.neighbour);
				++f.neighbour;
				if(!inside(n) || n == f.previous || !is_body(class_of(n)) || seen(n))
					continue;
				// Claimed before any branch is followed, so that a branch looping round cannot
				// take the pixel on which the outer river will continue.
				mark(n);
				// The first free neighbour continues this river and each further one starts a
				// branch. A river coming up to pixel (5, 5) with body pixels left and right goes
				// on to (4, 5), while a branch starting at point (5.5, 5.5) leads to (6, 5).
				if(f.next.x < 0) {
					f.next = n;
					continue;
				}
				f.points.back().key = 1;
				frame branch{{centre_of(f.current)}, n, f.current, pixel{}, 0};
				stack.push_back(std::move(branch));
				enter(stack.back());
				branched = true;
				break;
			}
			if(branched)
				continue;
			if(f.next.x >= 0) {
				f.previous = f.current;
				f.current = f.next;
				enter(f);
				continue;
			}
			finish(f);
			if(stack.size() == 1)
				return std::move(stack.back().points);
			rivers.push_back(std::move(f.points));
			stack.pop_back();
		}
	}
};

// Doubling turns 5.5 into 11, and x fills the high half, so different pixel centres get different
// keys.
uint64_t point_key(river_point const& p) noexcept {
	uint32_t const x = uint32_t(int32_t(p.x * 2.0f));
	uint32_t const y = uint32_t(int32_t(p.y * 2.0f));
	return (uint64_t(x) << 32) | y;
}

glm::vec2 at(river_point const& p) noexcept {
	return glm::vec2(p.x, p.y);
}

// An eight-point river with keys only at its ends keeps points 0, 3, 6 and 7. Index 0 always
// counts, which stops the backward search in append_river_meshes.
bool used(river_line const& r, size_t k) noexcept {
	return r[k].key != 0 || k % 3 == 0;
}

} // namespace

std::vector<river_line> trace_rivers(std::vector<uint8_t> const& river_classes,
		std::vector<uint8_t> const& terrain_id_by_pixel, int32_t width, int32_t height) {
	std::vector<river_line> rivers;
	// The tracer checks pixels against width and height only, so both images must hold that many
	// entries.
	if(width <= 0 || height <= 0 || river_classes.size() < size_t(width) * size_t(height) ||
			terrain_id_by_pixel.size() < size_t(width) * size_t(height))
		return rivers;
	tracer t{river_classes, terrain_id_by_pixel, width, height,
		std::vector<uint64_t>((size_t(width) * size_t(height) + 63) / 64, 0), rivers};
	// Each source pixel (class 0) in row order: the sources are few among the pixels.
	uint8_t const* const classes = river_classes.data();
	size_t const pixels = size_t(width) * size_t(height);
	for(size_t i = 0; i < pixels;) {
		auto const* const source = static_cast<uint8_t const*>(std::memchr(classes + i, 0, pixels - i));
		if(!source)
			break;
		size_t const at = size_t(source - classes);
		rivers.push_back(t.trace(pixel{int32_t(at % size_t(width)), int32_t(at / size_t(width))}));
		i = at + 1;
	}

	// Going backwards, the river moved into the gap from the end has already been checked. The
	// move changes the list order, so it has to come before first_place records indices.
	for(size_t i = rivers.size(); i-- > 0;) {
		if(rivers[i].size() < 2) {
			rivers[i] = std::move(rivers.back());
			rivers.pop_back();
		}
	}

	// Every point's first place in list order; points are pixel centres, so twice a coordinate is a
	// whole number and equal coordinates give equal keys.
	std::unordered_map<uint64_t, std::pair<uint32_t, uint32_t>> first_place;
	size_t total = 0;
	for(auto const& r : rivers)
		total += r.size();
	first_place.reserve(total);
	for(uint32_t i = 0; i < rivers.size(); ++i) {
		for(uint32_t k = 0; k < rivers[i].size(); ++k)
			first_place.try_emplace(point_key(rivers[i][k]), i, k);
	}
	// The lookup cannot fail, as every last point was entered above. A river ending on one listed
	// earlier sets the key there; one whose end has its first place in itself finds its own point,
	// already a key.
	for(auto const& r : rivers) {
		auto const found = first_place.find(point_key(r.back()));
		rivers[found->second.first][found->second.second].key = 1;
	}
	return rivers;
}

void append_river_meshes(world_map& d, std::vector<river_line> const& rivers) {
	float const w = float(d.size_x);
	float const h = float(d.size_y);
	for(auto const& r : rivers) {
		size_t const n = r.size();
		if(n < 2)
			continue;
		int32_t const start = int32_t(d.river_vertices.size());
		d.river_starts.push_back(start);
		float distance = 0.0f;
		glm::vec2 const last = at(r[n - 1]);
		glm::vec2 const dir = normalize_or_zero(at(r[n - 2]) - last);
		d.river_vertices.push_back(line_vertex(last, glm::vec2(-dir.y, dir.x), 0, 0.0f, w, h));
		d.river_vertices.push_back(line_vertex(last, glm::vec2(dir.y, -dir.x), 255, 0.0f, w, h));
		glm::vec2 prev = last;
		// The direction in which the line leaves prev; t below points back from here towards prev,
		// hence h0 = -t after each curve.
		glm::vec2 h0 = dir;
		for(size_t k = n - 1; k-- > 0;) {
			if(!used(r, k))
				continue;
			glm::vec2 const here = at(r[k]);
			glm::vec2 t;
			if(k == 0) {
				t = normalize_or_zero(prev - here);
			} else {
				size_t j = k - 1;
				while(!used(r, j))
					--j; // ends at 0 at the latest, which is always used
				// f points along the walk and g against the next stretch, so the tangent is
				// perpendicular to their sum. From (0, 0) via (1, 0) to (1, 1), s is (1, -1); its
				// perpendicular (0.71, 0.71) leans along f and is turned to (-0.71, -0.71). On a
				// straight stretch f and g cancel, and -f is used.
				glm::vec2 const f = normalize_or_zero(here - prev);
				glm::vec2 const g = normalize_or_zero(here - at(r[j]));
				glm::vec2 const s = f + g;
				if(glm::length(s) < 0.00001f) {
					t = -f;
				} else {
					t = normalize_or_zero(glm::vec2(-s.y, s.x));
					if(glm::dot(t, f) > 0.0f)
						t = -t;
				}
			}
			append_line_curve(d.river_vertices, prev, here, h0, t, w, h, 4, distance);
			h0 = -t;
			prev = here;
		}
		d.river_counts.push_back(int32_t(d.river_vertices.size()) - start);
	}
}

// The terrain has to be loaded before this call: with too few terrain entries trace_rivers returns
// no rivers, and nothing is appended.
void make_river_meshes(world_map& d, std::vector<uint8_t> const& river_classes) {
	append_river_meshes(d, trace_rivers(river_classes, d.terrain_id_by_pixel, int32_t(d.size_x), int32_t(d.size_y)));
}

} // namespace map
