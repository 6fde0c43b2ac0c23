// The model of the generated world: sizes, names, the province grid, peoples and nations.
#include "worldgen/world.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>

namespace worldgen {

// A scale of 1 gives the full counts. The floors keep small worlds workable: at 0.01, 3000
// provinces would round to 30, and the floor makes it 40.
sizes sizes_for(double scale) {
	auto scaled = [scale](double full, uint32_t floor) {
		return std::max(floor, uint32_t(std::lround(full * scale)));
	};
	sizes s;
	s.provinces = scaled(3000, 40);
	s.nations = scaled(250, 4);
	s.pops = scaled(40000, 200);
	s.events = scaled(1000, 20);
	s.decisions = scaled(500, 10);
	// The upper limits hold however large the scale is: at 1.5 the 450 technologies are cut to
	// 395.
	s.technologies = std::min(scaled(300, 25), 395u);
	s.inventions = std::min(scaled(420, 25), 890u);
	return s;
}

// Writes a whole number as fixed-point text without passing through floating point. For -5 with 2
// decimals, v is 5 and scale 100, the whole part is 0, and the fraction "5" is padded to "05",
// giving "-0.05". The sign is kept apart because a whole part of 0 would lose it.
std::string decimal(int64_t value, int32_t decimals) {
	bool const negative = value < 0;
	uint64_t v = negative ? uint64_t(-value) : uint64_t(value);
	uint64_t scale = 1;
	for(int32_t i = 0; i < decimals; ++i)
		scale *= 10;
	std::string out = (negative ? "-" : "") + std::to_string(v / scale);
	if(decimals > 0) {
		std::string frac = std::to_string(v % scale);
		out += "." + std::string(size_t(decimals) - frac.size(), '0') + frac;
	}
	return out;
}

std::string colour_text(rgb c) {
	return "{ " + std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b) + " }";
}

namespace {

constexpr std::array<std::string_view, 48> syllables = {"ar", "bel", "cor", "dun", "el", "fen", "gar", "hal", "ith",
	"jor", "kel", "lun", "mar", "nor", "ost", "pel", "quen", "ras", "sol", "tam", "ur", "vel", "wen", "yor", "zan", "bra",
	"cal", "dre", "esk", "fal", "gom", "hes", "iva", "kor", "lem", "mis", "nav", "ori", "pra", "ruv", "sen", "tor", "ulm",
	"var", "wil", "dor", "sab", "tel"};

} // namespace

// Draws syllables until the result is unused, then returns it with a capital first letter. The
// draws come from the generator shared with the rest of the world, so each extra call or miss
// changes what follows.
std::string name_maker::make(int32_t min_syllables, int32_t max_syllables) {
	// A range whose names are used up (or nearly) finds only used ones: after a long run of misses it
	// moves up by a syllable for good, so that the small worlds, which never miss that long, keep
	// their names.
	int32_t& longer = lengthened[{min_syllables, max_syllables}];
	// Counts the misses of this call alone, while the lengthening it may cause is stored per range
	// and applies to later calls with the same range.
	int32_t misses = 0;
	for(;;) {
		std::string s;
		int32_t const n = random.between(min_syllables + longer, max_syllables + longer);
		for(int32_t i = 0; i < n; ++i)
			s += syllables[random.below(uint32_t(syllables.size()))];
		s[0] = char(s[0] - 'a' + 'A');
		// The set holds lower-case forms, so a name from make and a key from key can never differ
		// by case alone.
		std::string lower = s;
		lower[0] = char(lower[0] - 'A' + 'a');
		if(used.insert(lower).second)
			return s;
		if(++misses == miss_limit) {
			++longer;
			misses = 0;
		}
	}
}

// Only the first letter needs changing back, since the syllables are all lower-case. Keys share
// the set of used names with make.
std::string name_maker::key(int32_t min_syllables, int32_t max_syllables) {
	auto s = make(min_syllables, max_syllables);
	s[0] = char(s[0] - 'A' + 'a');
	return s;
}

namespace {

// The sea provinces of the largest body of sea (of equal bodies, the one holding the highest number).
// The builder takes every other body of sea for a lake, whose shores have no ports.
std::vector<uint8_t> open_sea(world const& w) {
	// Both tables are indexed by province number, which starts at 1; entry 0 is unused.
	size_t const count = w.provinces.size();
	std::vector<uint32_t> body(count + 1, 0);
	std::vector<uint8_t> ocean(count + 1, 0);
	uint32_t best = 0, best_size = 0, next_body = 0;
	std::vector<uint32_t> queue;
	// Going down from the highest number, together with the strict comparison of sizes below,
	// settles ties: a later body of equal size does not replace the one found first.
	for(size_t i = count; i >= 1; --i) {
		if(!w.provinces[i - 1].sea || body[i] != 0)
			continue;
		++next_body;
		body[i] = next_body;
		// A breadth-first flood through sea neighbours. The queue is never popped, so its final
		// size is the size of the body, and it is walked by index because it grows during the
		// walk.
		queue.assign(1, uint32_t(i));
		for(size_t at = 0; at < queue.size(); ++at)
			for(auto n : w.provinces[queue[at] - 1].neighbours)
				if(w.provinces[n - 1].sea && body[n] == 0) {
					body[n] = next_body;
					queue.push_back(n);
				}
		if(queue.size() > best_size) {
			best = next_body;
			best_size = uint32_t(queue.size());
		}
	}
	// Land keeps body 0, and best stays 0 in a world without sea, so without the first test all
	// land would then count as ocean.
	for(size_t i = 1; i <= count; ++i)
		ocean[i] = best != 0 && body[i] == best;
	return ocean;
}

} // namespace

// Goes from a coarse grid of cells to numbered provinces, then to pixels, and takes the neighbours
// from the pixels. The later model steps rely on the numbering, the neighbour lists and land_count
// set here.
void make_map(world& w, rng& r, name_maker& names) {
	int32_t const target = int32_t(w.size.provinces);
	// Aims at a grid about 2.4 times as wide as high, with roughly the wanted number of cells. For
	// 3000 the width is 85 and the height 3042 / 85 = 35, so 2975 provinces; for 40 the minimum
	// height of 5 gives 10 by 5, so 50.
	w.grid_w = std::max(8, int32_t(std::lround(std::sqrt(double(target) * 2.4))));
	w.grid_h = std::max(5, (target + w.grid_w / 2) / w.grid_w);
	w.width = w.grid_w * w.cell_w; // cell_w is a multiple of 4, so bitmap rows need no padding
	w.height = w.grid_h * w.cell_h;
	int32_t const cells = w.grid_w * w.grid_h;

	// Sea: the rim of the map and a few inland seas.
	std::vector<uint8_t> sea(size_t(cells), 0);
	for(int32_t y = 0; y < w.grid_h; ++y)
		for(int32_t x = 0; x < w.grid_w; ++x)
			if(x == 0 || y == 0 || x == w.grid_w - 1 || y == w.grid_h - 1)
				sea[size_t(y * w.grid_w + x)] = 1;
	int32_t const blobs = std::max(1, cells / 110);
	for(int32_t b = 0; b < blobs; ++b) {
		// The centre stays two cells off the edge. The minimum grid of 8 by 5 still leaves a valid
		// range, as the row is then drawn from 2 to 2.
		int32_t const cx = r.between(2, w.grid_w - 3);
		int32_t const cy = r.between(2, w.grid_h - 3);
		// A radius of 2 covers a square of 5 by 5 cells. The centre always becomes sea and each
		// other cell off the rim does so 70 times in 100, which makes the outlines ragged.
		int32_t const radius = r.between(0, 2);
		for(int32_t y = cy - radius; y <= cy + radius; ++y)
			for(int32_t x = cx - radius; x <= cx + radius; ++x)
				if(x > 0 && y > 0 && x < w.grid_w - 1 && y < w.grid_h - 1 && (r.percent(70) || (x == cx && y == cy)))
					sea[size_t(y * w.grid_w + x)] = 1;
	}

	// Numbers: land in row order, then sea.
	std::vector<uint32_t> number_of_cell(size_t(cells), 0);
	uint32_t next = 1;
	// Pass 0 numbers the land and pass 1 the sea, so land is exactly 1 to land_count. The choice
	// of capitals in make_nations depends on this, and 0 stays free to mean no province.
	for(int pass = 0; pass < 2; ++pass)
		for(int32_t c = 0; c < cells; ++c)
			if(sea[size_t(c)] == pass)
				number_of_cell[size_t(c)] = next++;
	w.provinces.resize(size_t(cells));
	// Black and white are entered beforehand, so no province can draw them, and every province
	// gets a colour of its own.
	std::set<uint32_t> colours_used{0, 0xFFFFFF};
	for(int32_t c = 0; c < cells; ++c) {
		auto& p = w.provinces[number_of_cell[size_t(c)] - 1];
		p.number = number_of_cell[size_t(c)];
		p.sea = sea[size_t(c)] != 0;
		p.cell_x = c % w.grid_w;
		p.cell_y = c / w.grid_w;
	}
	w.land_count = 0;
	for(auto& p : w.provinces) {
		for(;;) {
			uint32_t const packed = uint32_t(r.next() & 0xFFFFFF);
			if(colours_used.insert(packed).second) {
				p.colour = rgb{uint8_t(packed), uint8_t(packed >> 8), uint8_t(packed >> 16)};
				break;
			}
		}
		p.name = names.make(2, 3);
		if(!p.sea)
			++w.land_count;
	}

	// Jittered Voronoi cells: each pixel takes the nearest seed of its own and the eight nearby cells.
	std::vector<int32_t> seed_x(static_cast<size_t>(cells));
	std::vector<int32_t> seed_y(static_cast<size_t>(cells));
	for(int32_t c = 0; c < cells; ++c) {
		// With cells of 36 pixels the offset runs from 4 to 31, so each seed lies inside its own
		// cell. No two seeds coincide, and the pixel under a seed always goes to its own province,
		// so no province is left without pixels.
		seed_x[size_t(c)] = (c % w.grid_w) * w.cell_w + r.between(4, w.cell_w - 5);
		seed_y[size_t(c)] = (c / w.grid_w) * w.cell_h + r.between(4, w.cell_h - 5);
	}
	w.pixel_province.assign(size_t(w.width) * size_t(w.height), 0);
	for(int32_t y = 0; y < w.height; ++y) {
		int32_t const cy = y / w.cell_h;
		for(int32_t x = 0; x < w.width; ++x) {
			int32_t const cx = x / w.cell_w;
			int64_t best = INT64_MAX;
			int32_t best_cell = cy * w.grid_w + cx;
			for(int32_t ny = std::max(0, cy - 1); ny <= std::min(w.grid_h - 1, cy + 1); ++ny) {
				for(int32_t nx = std::max(0, cx - 1); nx <= std::min(w.grid_w - 1, cx + 1); ++nx) {
					int32_t const c = ny * w.grid_w + nx;
					int64_t const dx = x - seed_x[size_t(c)];
					int64_t const dy = y - seed_y[size_t(c)];
					// Squared distances are enough for comparing. On a tie the cell met first, in
					// row order, keeps the pixel.
					if(dx * dx + dy * dy < best) {
						best = dx * dx + dy * dy;
						best_cell = c;
					}
				}
			}
			w.pixel_province[size_t(y) * size_t(w.width) + size_t(x)] = uint16_t(number_of_cell[size_t(best_cell)]);
		}
	}

	// Each border is stored once with the smaller number first, however many pixels it has.
	// Looking only right and down meets every pair of adjoining pixels once; provinces that touch
	// only at a corner are not neighbours.
	std::set<std::pair<uint32_t, uint32_t>> pairs;
	for(int32_t y = 0; y < w.height; ++y) {
		for(int32_t x = 0; x < w.width; ++x) {
			uint32_t const a = w.pixel_province[size_t(y) * size_t(w.width) + size_t(x)];
			if(x + 1 < w.width) {
				uint32_t const b = w.pixel_province[size_t(y) * size_t(w.width) + size_t(x + 1)];
				if(a != b)
					pairs.emplace(std::min(a, b), std::max(a, b));
			}
			if(y + 1 < w.height) {
				uint32_t const b = w.pixel_province[size_t(y + 1) * size_t(w.width) + size_t(x)];
				if(a != b)
					pairs.emplace(std::min(a, b), std::max(a, b));
			}
		}
	}
	for(auto [a, b] : pairs) {
		w.provinces[a - 1].neighbours.push_back(b);
		w.provinces[b - 1].neighbours.push_back(a);
	}
	// One continent per 14 columns: 85 columns give 6, and 8 columns give 0, raised to 1.
	int32_t const continents = std::clamp(w.grid_w / 14, 1, 6);
	for(int32_t i = 0; i < continents; ++i)
		w.continents.push_back(names.key(2, 2));
	for(auto& p : w.provinces)
		std::sort(p.neighbours.begin(), p.neighbours.end());
	// Has to follow the filling of the neighbour lists, which the flood walks along.
	auto const ocean = open_sea(w);
	for(auto& p : w.provinces) {
		if(p.sea)
			continue;
		// A coast for ports and navies borders the open sea; a shore of an inland sea is none.
		for(auto n : p.neighbours)
			p.coastal = p.coastal || ocean[n];
		// Terrain 0 plains, 1 farmland, 2 forest, 3 hills, 4 mountain, 5 desert, 6 marsh, 7 tundra.
		bool const polar = p.cell_y <= 1 || p.cell_y >= w.grid_h - 2;
		// On a grid 35 rows high this is rows 18 to 25. Rows 0, 1, 33 and 34 are polar, and rows
		// 27 to 32 get climate 3.
		bool const dry = p.cell_y > w.grid_h / 2 && p.cell_y < w.grid_h * 3 / 4;
		static constexpr uint8_t common[] = {0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 6};
		// A polar cell becomes tundra 60 times in 100 and a dry one desert 40 times in 100; the
		// rest draw from the common list, where repeats are weights, plains having 3 chances in
		// 11.
		p.terrain = polar && r.percent(60) ? 7 : dry && r.percent(40) ? 5 : common[r.below(sizeof(common))];
		p.climate = polar ? 1 : dry ? 2 : p.cell_y > w.grid_h * 3 / 4 ? 3 : 0;
		// Continents are vertical strips of the map: with 6 of them on 85 columns, column 40 gives
		// 240 / 85 = 2. The last column stays below the count, so the index is valid.
		p.continent = uint8_t(p.cell_x * continents / w.grid_w);
		p.life_rating = r.between(15, 40);
	}
}

// Each religion group gets at least two religions and each culture group at least three cultures.
// make_nations relies on neither being empty.
void make_peoples(world& w, rng& r, name_maker& names) {
	for(int32_t g = 0; g < 5; ++g) {
		w.religion_groups.push_back(names.key(2, 3));
		int32_t const n = r.between(2, 4);
		for(int32_t i = 0; i < n; ++i)
			w.religions.push_back(religion{names.key(2, 3), g});
	}
	for(int32_t g = 0; g < 24; ++g) {
		culture_group group{names.key(2, 3), {}, g % 5};
		int32_t const n = r.between(3, 7);
		for(int32_t i = 0; i < n; ++i) {
			// The index is taken before the culture is appended, so it is the place the culture is
			// about to get.
			group.cultures.push_back(int32_t(w.cultures.size()));
			w.cultures.push_back(culture{names.key(2, 3), g});
		}
		w.culture_groups.push_back(std::move(group));
	}
}

namespace {

bool reserved_tag(std::string_view t) {
	static constexpr std::string_view reserved[] = {"NOT", "AND", "WAR", "TAG", "ANY", "LOG", "WHO", "OOB", "YES", "REB",
		"ALL", "AIS", "NOR", "THE", "FOR", "NO_"};
	for(auto x : reserved)
		if(t == x)
			return true;
	return false;
}

// Takes the first three letters in upper case, "Belcor" giving "BEL". When that is reserved or
// taken, the first letter stays and the other two are redrawn. A reserved tag fails the first test
// and so never enters the set.
std::string tag_of(std::string const& name, std::set<std::string>& used, rng& r) {
	std::string t;
	for(char c : name)
		if(t.size() < 3)
			t.push_back(char(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c));
	while(t.size() < 3)
		t.push_back('X');
	while(reserved_tag(t) || !used.insert(t).second) {
		t[1] = char('A' + r.below(26));
		t[2] = char('A' + r.below(26));
	}
	return t;
}

// Distance in grid cells with diagonal steps counted as one: 0 is the same cell, 1 a touching one.
int32_t chebyshev(province const& a, province const& b) {
	return std::max(std::abs(a.cell_x - b.cell_x), std::abs(a.cell_y - b.cell_y));
}

} // namespace

// Needs the map, the peoples, the ideologies and the goods in place. Ownership is settled before
// states are formed, because a state never crosses an owner's border.
void make_nations(world& w, rng& r, name_maker& names) {
	uint32_t const count = w.size.nations;
	// About four fifths of the nations get land, 200 of 250, with at least two but no more than
	// there are land provinces. The others keep capital 0 and no provinces.
	uint32_t const landed = std::min<uint32_t>(std::max<uint32_t>(2, count * 4 / 5), w.land_count);
	std::set<std::string> tags;
	for(uint32_t i = 0; i < count; ++i) {
		nation n;
		n.name = names.make(2, 3);
		n.tag = tag_of(n.name, tags, r);
		n.colour = rgb{uint8_t(r.between(20, 235)), uint8_t(r.between(20, 235)), uint8_t(r.between(20, 235))};
		n.civilized = r.percent(80);
		n.government = n.civilized ? int32_t(r.below(5)) : 0;
		w.nations.push_back(std::move(n));
	}

	// Capitals apart from each other, then every nation grows one province a round up to its size.
	std::vector<uint32_t> capitals;
	for(uint32_t i = 0; i < landed; ++i) {
		uint32_t pick = 0;
		// The first 30 tries also demand a cell between capitals; the last ten accept any unused
		// province.
		for(int tries = 0; tries < 40; ++tries) {
			pick = 1 + r.below(w.land_count);
			bool clash = false;
			for(auto c : capitals)
				clash = clash || c == pick || (tries < 30 && chebyshev(w.provinces[c - 1], w.provinces[pick - 1]) < 2);
			if(!clash)
				break;
		}
		// True when all 40 tries failed. Placement then stops, so fewer nations than landed may
		// hold land, and the code below counts by capitals.size() instead.
		if(std::find(capitals.begin(), capitals.end(), pick) != capitals.end())
			break;
		capitals.push_back(pick);
	}
	std::vector<double> weights;
	double total = 0;
	for(size_t i = 0; i < capitals.size(); ++i) {
		// Cubing favours small nations with a few large ones: u = 0.5 weighs 0.3 + 0.125 * 6 =
		// 1.05, while u = 0.9 weighs about 4.67.
		double const u = double(r.below(1000)) / 1000.0;
		weights.push_back(0.3 + u * u * u * 6.0);
		total += weights.back();
	}
	std::vector<std::vector<uint32_t>> frontier(capitals.size());
	std::vector<size_t> head(capitals.size(), 0);
	for(size_t i = 0; i < capitals.size(); ++i) {
		auto& n = w.nations[i];
		n.capital = capitals[i];
		// The targets add up to about 93 percent of the land, so some stays unowned. A nation with
		// a hundredth of the weight on 2000 land provinces aims at 18.6, rounded to 19.
		n.target_size = std::max(1, int32_t(std::lround(weights[i] / total * double(w.land_count) * 0.93)));
		w.provinces[capitals[i] - 1].owner = int32_t(i);
		n.provinces.push_back(capitals[i]);
		frontier[i].push_back(capitals[i]);
	}
	// The front end lists the nations that hold land by name: the first rows a newcomer sees are
	// civilised and free, so that every button of theirs can be tried.
	std::vector<size_t> by_name(capitals.size());
	for(size_t i = 0; i < by_name.size(); ++i)
		by_name[i] = i;
	std::sort(by_name.begin(), by_name.end(), [&](size_t a, size_t b) {
		auto const& x = w.nations[a].name;
		auto const& y = w.nations[b].name;
		return x != y ? x < y : a < b;
	});
	for(size_t k = 0; k < by_name.size() && k < front_rows; ++k) {
		w.nations[by_name[k]].civilized = true;
		w.nations[by_name[k]].kept_free = true;
	}
	// Each round gives every nation at most one province, so none can sweep up the land before the
	// others move. It ends after a round without growth, when each nation has reached its target
	// or is hemmed in.
	for(bool grew = true; grew;) {
		grew = false;
		for(size_t i = 0; i < capitals.size(); ++i) {
			auto& n = w.nations[i];
			if(int32_t(n.provinces.size()) >= n.target_size)
				continue;
			// The head moves on only when a province has no free land neighbour left. Land is
			// never given back during growth, so a province passed over need not be looked at
			// again.
			while(head[i] < frontier[i].size()) {
				uint32_t taken = 0;
				for(auto nb : w.provinces[frontier[i][head[i]] - 1].neighbours) {
					auto& q = w.provinces[nb - 1];
					if(!q.sea && q.owner < 0) {
						taken = nb;
						break;
					}
				}
				if(!taken) {
					++head[i];
					continue;
				}
				w.provinces[taken - 1].owner = int32_t(i);
				n.provinces.push_back(taken);
				frontier[i].push_back(taken);
				grew = true;
				break;
			}
		}
	}
	for(auto& n : w.nations)
		std::sort(n.provinces.begin(), n.provinces.end());

	// Peoples by region of the map: neighbouring nations share a culture group and its religions.
	int32_t const groups = int32_t(w.culture_groups.size());
	int32_t const cols = 6;
	int32_t const rows = (groups + cols - 1) / cols;
	std::vector<size_t> next_culture(size_t(groups), 0);
	for(auto& n : w.nations) {
		// Drawn for every nation, though one with a capital replaces it by the group of its
		// region.
		int32_t g = int32_t(r.below(uint32_t(groups)));
		if(n.capital) {
			auto const& p = w.provinces[n.capital - 1];
			// The map is divided into 6 columns and, for 24 groups, 4 rows. A capital at cell 40,
			// 20 on a grid of 85 by 35 falls in column 2 and row 2, so group 2 + 2 * 6 = 14. The
			// min covers a last row that is not full.
			g = std::min(groups - 1, (p.cell_x * cols / w.grid_w) + (p.cell_y * rows / w.grid_h) * cols);
		}
		auto const& group = w.culture_groups[size_t(g)];
		// Cultures are handed out in turn: in a group of three, the fourth nation gets the first
		// culture again.
		n.culture = group.cultures[next_culture[size_t(g)]++ % group.cultures.size()];
		std::vector<int32_t> religions;
		for(size_t i = 0; i < w.religions.size(); ++i)
			if(w.religions[i].group == group.religion_group)
				religions.push_back(int32_t(i));
		n.religion = r.percent(75) ? religions[0] : r.pick(religions);
		// Parties: the ruling ideology first, then two others.
		int32_t const parties = r.between(2, 4);
		for(int32_t k = 0; k < parties; ++k) {
			int32_t const ideology = k == 0 ? 0 : int32_t(r.below(uint32_t(w.ideologies.size())));
			// The running number at the end keeps the names distinct when two parties of a nation
			// draw the same ideology.
			n.parties.push_back(n.tag + "_" + w.ideologies[size_t(ideology)] + "_" + std::to_string(k + 1));
			n.party_ideologies.push_back(ideology);
		}
	}

	// States: small clusters of neighbouring land provinces with one owner.
	std::vector<int32_t> state_of(w.provinces.size(), -1);
	// Slot 0 counts the states of unowned land, whose owner is -1, hence the owner + 1 below.
	std::vector<int32_t> per_owner(w.nations.size() + 1, 0);
	for(auto& p : w.provinces) {
		if(p.sea || p.state >= 0)
			continue;
		state_def s;
		int32_t const owner = p.owner;
		int32_t const wanted = r.between(2, 6);
		s.provinces.push_back(p.number);
		// The index of the state about to be appended. It holds because each pass that gets here
		// appends exactly one state at its end.
		p.state = int32_t(w.states.size());
		// Grows breadth-first from the first province, and stops short of the wanted size when no
		// free neighbour of the same owner is left. A state may therefore be a single province.
		for(size_t k = 0; k < s.provinces.size() && int32_t(s.provinces.size()) < wanted; ++k) {
			for(auto nb : w.provinces[s.provinces[k] - 1].neighbours) {
				auto& q = w.provinces[nb - 1];
				if(!q.sea && q.state < 0 && q.owner == owner && int32_t(s.provinces.size()) < wanted) {
					q.state = p.state;
					s.provinces.push_back(nb);
				}
			}
		}
		// Sorted only now, since the walk above depends on the order in which provinces were
		// added.
		std::sort(s.provinces.begin(), s.provinces.end());
		int32_t const index = ++per_owner[size_t(owner + 1)];
		s.name = owner >= 0 ? w.nations[size_t(owner)].tag + "_" + std::to_string(index) : "frontier_" + std::to_string(index);
		w.states.push_back(std::move(s));
	}

	// Raw goods by terrain: farm goods on open land, the others on rough land.
	std::vector<int32_t> farm, other;
	for(size_t i = 0; i < w.goods.size(); ++i)
		if(w.goods[i].raw)
			(w.goods[i].farm ? farm : other).push_back(int32_t(i));
	for(auto& p : w.provinces) {
		if(p.sea)
			continue;
		bool const open = p.terrain <= 1 || p.terrain == 6;
		// Open land yields a farm good 80 times in 100, rough land 25 times in 100. Both lists
		// must hold at least one good.
		p.good = (open ? r.percent(80) : r.percent(25)) ? r.pick(farm) : r.pick(other);
	}
}

// Finds the interface folder itself, then hands over to the other overload. When there is none it
// fails before generating anything.
bool generate(options const& o, std::filesystem::path const& folder, std::string& error) {
	auto const from = interface_folder();
	if(from.empty()) {
		error = "the program's assets folder was not found (set BRAMO_ASSETS_DIR)";
		return false;
	}
	return generate(o, from, folder, error);
}

bool generate(options const& o, std::filesystem::path const& interface_files, std::filesystem::path const& folder,
		std::string& error) {
	world w;
	w.opts = o;
	w.size = sizes_for(o.scale);
	// One generator serves the model and the files, so a seed gives the same world only while the
	// calls below keep their order and their number of draws.
	rng r(o.seed);
	name_maker names(r);
	make_map(w, r, names);
	// Comes before make_nations, which reads the ideologies and goods that neither make_map nor
	// make_peoples fills in.
	make_definitions(w, r, names);
	make_peoples(w, r, names);
	make_nations(w, r, names);

	// The texts are gathered in memory first, so when copying the interface fails, the loop that
	// writes to the output folder is never reached.
	file_set files;
	write_map_files(w, files);
	write_map_images(w, r, files);
	write_map_textures(files);
	write_flag_images(w, files);
	write_common_files(w, r, files);
	write_technology_files(w, r, names, files);
	if(o.mod_shaped_pops)
		write_mod_shaped_pop_types(w, files);
	write_history_files(w, r, files);
	write_script_files(w, r, names, files);
	write_localisation_files(w, files);
	write_event_pictures(files);
	if(!copy_interface(interface_files, files, error))
		return false;

	std::error_code ec;
	for(auto const& [path, text] : files) {
		auto const full = folder / path;
		// An existing folder is no error here, so this can be repeated for each file.
		std::filesystem::create_directories(full.parent_path(), ec);
		if(ec) {
			error = "cannot create the folder " + full.parent_path().string() + ": " + ec.message();
			return false;
		}
		// Binary mode keeps the line ends as they were built, on every platform; truncating
		// replaces a file from an earlier run.
		std::ofstream out(full, std::ios::binary | std::ios::trunc);
		out.write(text.data(), std::streamsize(text.size()));
		// Closing flushes the buffer, so the test after it also catches a write that fails late,
		// as well as a failed open. Files written before the failure stay in the folder.
		out.close();
		if(!out) {
			error = "cannot write " + full.string();
			return false;
		}
	}
	return true;
}

} // namespace worldgen
