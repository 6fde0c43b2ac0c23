// The generated world before it is written: geography, peoples, nations, and the files' text.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "worldgen/worldgen.hpp"

namespace worldgen {

// splitmix64: small, fast, and the same on every machine.
class rng {
public:
	explicit rng(uint64_t seed) : s(seed) { }
	uint64_t next() {
		uint64_t z = (s += 0x9E3779B97F4A7C15ull);
		z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
		z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
		return z ^ (z >> 31);
	}
	// Uniform in [0, n); n > 0.
	uint32_t below(uint32_t n) { return uint32_t(next() % n); }
	// Uniform in [lo, hi].
	int32_t between(int32_t lo, int32_t hi) { return lo + int32_t(below(uint32_t(hi - lo + 1))); }
	// True with probability percent / 100.
	bool percent(uint32_t p) { return below(100) < p; }
	template<typename T>
	T const& pick(std::vector<T> const& v) { return v[below(uint32_t(v.size()))]; }

private:
	uint64_t s;
};

// Made-up names from syllables; never the same name twice.
class name_maker {
public:
	explicit name_maker(rng& r) : random(r) { }
	std::string make(int32_t min_syllables, int32_t max_syllables);
	// Lower-case with underscores, for keys.
	std::string key(int32_t min_syllables = 2, int32_t max_syllables = 3);

	// Misses in a row after which a range of lengths counts as used up: far above the longest run the
	// worlds up to three times the full size see (a few hundred), and nine times the draws the last
	// free name of two syllables takes on average (one in 2,304).
	static constexpr int32_t miss_limit = 20000;

private:
	rng& random;
	std::set<std::string> used;
	// Syllables added to a range of lengths once it was used up, by the range asked for.
	std::map<std::pair<int32_t, int32_t>, int32_t> lengthened;
};

struct rgb {
	uint8_t r = 0, g = 0, b = 0;
};

struct province {
	uint32_t number = 0; // the file number, 1-based; land first, then sea
	bool sea = false;
	int32_t cell_x = 0, cell_y = 0;
	rgb colour;
	std::string name;
	int32_t owner = -1;    // nation index
	int32_t state = -1;    // index into world::states
	uint8_t terrain = 0;   // index into the terrain table
	uint8_t climate = 0;
	uint8_t continent = 0;
	int32_t good = 0;      // raw good index (land)
	int32_t life_rating = 30;
	bool coastal = false; // borders the open sea, not only an inland one
	std::vector<uint32_t> neighbours; // numbers, ascending
};

struct culture {
	std::string name;
	int32_t group = 0;
};
struct culture_group {
	std::string name;
	std::vector<int32_t> cultures;
	int32_t religion_group = 0;
};
struct religion {
	std::string name;
	int32_t group = 0;
};

struct nation {
	std::string tag;
	std::string name; // also the common/countries file name
	rgb colour;
	int32_t culture = 0;
	int32_t religion = 0;
	int32_t government = 0;
	uint32_t capital = 0; // province number; 0 for a nation without land
	bool civilized = true;
	bool kept_free = false; // never made a subject
	int32_t target_size = 0;
	std::vector<uint32_t> provinces;
	std::vector<std::string> parties;
	std::vector<int32_t> party_ideologies;
};

struct good {
	std::string name;
	int32_t group = 0; // index into good_groups
	int32_t cost_cents = 100;
	bool raw = false;
	bool farm = false;
};

struct state_def {
	std::string name;
	std::vector<uint32_t> provinces;
};

// Issue groups as the files list them.
struct issue {
	std::string name;
	std::vector<std::string> options;
	int32_t group = 0; // 0 party, 1 political, 2 social, 3 military, 4 economic
};

struct world {
	options opts;
	sizes size;
	// Province image: cells of cell_w x cell_h pixels, one province per cell.
	int32_t grid_w = 0, grid_h = 0;
	int32_t cell_w = 36, cell_h = 36;
	int32_t width = 0, height = 0;
	std::vector<uint16_t> pixel_province; // number per pixel, rows from the top
	std::vector<province> provinces;      // index = number - 1
	uint32_t land_count = 0;
	std::vector<state_def> states;
	std::vector<std::string> continents;

	std::vector<religion> religions;
	std::vector<std::string> religion_groups;
	std::vector<culture> cultures;
	std::vector<culture_group> culture_groups;
	std::vector<nation> nations;
	std::vector<std::string> good_groups;
	std::vector<good> goods;
	std::vector<int32_t> factory_goods; // goods made in factories, each with a building
	std::vector<issue> issues;
	std::vector<std::string> ideologies;
	std::vector<std::string> governments;
	std::vector<std::string> rebel_types;
	std::vector<std::string> cb_types;
	std::vector<std::string> personalities;
	std::vector<std::string> backgrounds;
	std::vector<std::string> national_values;
	std::vector<std::string> event_modifiers;
	std::vector<std::string> technology_folders; // the categories' keys and their folders'
	std::vector<std::string> technologies; // in file order
	std::vector<std::string> inventions;
	std::vector<uint32_t> triggered_only_national; // event ids fired from on_actions or options
	std::vector<uint32_t> triggered_only_provincial;
};

// The pop types, by their file names.
inline constexpr std::string_view pop_type_names[] = {"aristocrats", "artisans", "bureaucrats", "capitalists", "clergymen",
	"clerks", "craftsmen", "farmers", "labourers", "officers", "soldiers"};

// The pops of the start date: the first entries of a province are of these types (indices into
// pop_type_names), the others of any type, and each entry's size is drawn from its type's range.
inline constexpr size_t first_pop_types[] = {7, 8, 0, 10};
struct size_range {
	int32_t lo = 0, hi = 0;
};
constexpr size_range start_pop_size(size_t type) {
	if(type == 7 || type == 8)
		return {5000, 40000};
	return type == 10 ? size_range{3000, 9000} : size_range{100, 6000};
}

std::string decimal(int64_t value, int32_t decimals); // 125, 2 -> "1.25"
std::string colour_text(rgb c);
std::string words_of(std::string_view key); // "kalomir_rule" -> "Kalomir rule"
// One line of a localisation table: the key and its English text.
std::string localisation_line(std::string const& key, std::string const& text);
// An uncompressed 32-bit DDS of one level, the (r, g, b, a) pixels row by row from the top.
std::string argb_dds(uint32_t width, uint32_t height, std::vector<std::array<uint8_t, 4>> const& rgba);

// The flag type of each government, by the government's position.
inline constexpr std::string_view government_flag_types[] = {"monarchy", "republic", "communist", "fascist", "monarchy"};
// The rebels' colour, in their country file and their flag.
inline constexpr rgb rebel_colour{20, 20, 20};

// The first rows of the front end's nation list (the nations holding land, by name): these nations
// are civilised and no one's subject.
inline constexpr size_t front_rows = 5;

// Model steps, in order.
void make_map(world& w, rng& r, name_maker& names);
void make_peoples(world& w, rng& r, name_maker& names);
void make_nations(world& w, rng& r, name_maker& names);
void make_definitions(world& w, rng& r, name_maker& names);

// Files, keyed by their path below the folder. CSV files are written with CRLF.
using file_set = std::map<std::string, std::string>;
void write_map_files(world const& w, file_set& out);
// Rewrites the pop types' weights at a large mod's scale (options::mod_shaped_pops).
void write_mod_shaped_pop_types(world const& w, file_set& out);
void write_map_images(world const& w, rng& r, file_set& out);
void write_map_textures(file_set& out);
void write_flag_images(world const& w, file_set& out);
void write_common_files(world const& w, rng& r, file_set& out);
void write_technology_files(world& w, rng& r, name_maker& names, file_set& out);
void write_history_files(world const& w, rng& r, file_set& out);
void write_script_files(world& w, rng& r, name_maker& names, file_set& out);
void write_localisation_files(world const& w, file_set& out);
// The pictures the events and decisions name: gfx/pictures/events and gfx/pictures/decisions.
void write_event_pictures(file_set& out);
// An uncompressed 32-bit TGA of the pixels, rows from the top.
std::string rgba_tga_image(uint16_t width, uint16_t height, std::vector<std::array<uint8_t, 4>> const& pixels);
// The .gui and .gfx files of an interface folder's interface/, with the files below the folder that
// those sprite files name and every picture, model and font below its gfx folder (but its flags and
// leader portraits); false with a message when the folder or a file cannot be read.
[[nodiscard]] bool copy_interface(std::filesystem::path const& from, file_set& out, std::string& error);

} // namespace worldgen
