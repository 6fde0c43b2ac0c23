/*
 * Fills the display data's model slots from the interface definitions: definition i becomes slot i
 * and model number i + 1, leaving 0 for no model. The name is matched to a map role, the actor
 * file is parsed, its motion files are matched against the actor's nodes, and its submeshes go
 * into one vertex list shared by all models. After the last definition, gaps in the culture tables
 * are filled and the list is uploaded. Without loaded GL objects the tables are still filled, but
 * textures and upload are skipped. Damaged files are reported on stderr.
 */
#include "mapview/models/unit_models.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>

#include <GL/glew.h>

#include "core/array_key_counts.hpp"
#include "core/interface/ui_definitions.hpp"
#include "core/state.hpp"
#include "graphics/textures.hpp"
#include "parsing/text/block_parser.hpp"
#include "text/names.hpp"

namespace map {

namespace {

std::string lower(std::string_view s) {
	std::string out(s);
	for(auto& c : out)
		c = parsers::ascii_lower(c);
	return out;
}

bool equal_ci(std::string_view a, std::string_view b) {
	// The sizes are compared first, since std::equal reads as many characters from `b` as `a` has.
	return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
		return parsers::ascii_lower(x) == parsers::ascii_lower(y);
	});
}

bool has_prefix_ci(std::string_view text, std::string_view lower_prefix) {
	return text.size() >= lower_prefix.size() && equal_ci(text.substr(0, lower_prefix.size()), lower_prefix);
}

// The culture prefixes in the order they are tried, with the slot each selects.
struct culture_prefix {
	std::string_view prefix;
	uint8_t slot;
};
// No entry is the beginning of another, so at most one can match a name, and each has its own slot
// from 0 to 21.
constexpr culture_prefix culture_prefixes[] = {
	{ "africangc", 20 }, { "asiangc", 19 }, { "austriahungarygc", 5 }, { "britishgc", 2 }, { "chinesegc", 10 },
	{ "confederategc", 11 }, { "europeangc", 14 }, { "frenchgc", 3 }, { "indiangc", 18 }, { "italiangc", 7 },
	{ "japanesegc", 9 }, { "middleeasterngc", 15 }, { "moroccogc", 21 }, { "ottomangc", 8 }, { "prussiangc", 6 },
	{ "russiangc", 1 }, { "southamericangc", 16 }, { "spanishgc", 13 }, { "swedishgc", 12 }, { "usgc", 4 },
	{ "zulugc", 17 }, { "generic", 0 },
};

// Reads the single character after the prefix: "building_fort3" gives 3, while "building_fort9" or
// a character that is not a digit gives 6. A bare prefix gives `alone`. The caller must have
// matched the prefix, or the index could lie past the end.
uint8_t building_level_of(std::string_view name, size_t prefix_length, uint8_t alone) {
	if(name.size() == prefix_length)
		return alone;
	int const level = int(name[prefix_length]) - '0';
	return level < 0 || level > 6 ? uint8_t(6) : uint8_t(level);
}

// Returns the texture name, or 0 after printing a line. A missing file and a failed load give the
// same message.
uint32_t load_dds_from(fs::folder const& folder, std::string const& name) {
	auto file = fs::open_file(folder, name);
	uint32_t handle = 0;
	if(file) {
		auto const c = file->contents();
		int32_t w = 0;
		int32_t h = 0;
		handle = ogl::load_dds_image(c.data, size_t(c.file_size), w, h, 0);
	}
	if(handle == 0)
		std::fprintf(stderr, "Can't load DDS file %s\n", name.c_str());
	return handle;
}

// The files of one load that were reported: a file several definitions name is reported once.
using reported_files = std::set<std::string, std::less<>>;

// A file name as the interface files give it ("gfx\\anims\\a.xac"), with one `/` between folders.
std::string shown_path(std::string_view name) {
	std::string out;
	for(char c : name) {
		bool const separator = c == '\\' || c == '/';
		if(!separator)
			out += c;
		else if(!out.empty() && out.back() != '/')
			out += '/';
	}
	return out;
}

// One line for a file that was read with problems: its path and its first problem.
void report_damaged_file(reported_files& reported, std::string_view file_name, parsers::error_handler const& err, bool invalid_bone) {
	if(err.errors().empty() && !invalid_bone)
		return;
	auto const name = shown_path(file_name);
	// The key is the normalised path, so the same file spelled with other slashes is still
	// reported once. Only the first problem found for it is shown.
	if(!reported.emplace(name).second)
		return;
	auto const& errors = err.errors();
	// The bone message takes the place of the parser's text; otherwise the text is cut at its
	// first line break.
	std::string_view first = invalid_bone ? std::string_view("a vertex names a bone that does not exist") : std::string_view(errors);
	if(auto const end = first.find('\n'); end != std::string_view::npos)
		first = first.substr(0, end);
	std::fprintf(stderr, "Model file %.*s is damaged and was read in part: %.*s\n", int(name.size()), name.data(), int(first.size()),
		first.data());
}

// Reads one motion file and appends its bone animations as the (slot, kind) range.
void load_model_file(sys::state& s, display_data& d, fs::folder const& root, std::string_view file_name, size_t slot, uint8_t kind,
	xac_model const& model, model_print_sink& sink, reported_files& reported) {
	// With no name or no file the range keeps the zero count set before loading, so this animation
	// has no bones.
	if(file_name.empty())
		return;
	auto file = fs::open_file(root, file_name);
	if(!file)
		return;
	auto const c = file->contents();
	auto const* bytes = reinterpret_cast<uint8_t const*>(c.data);
	xsm_animation anim;
	parsers::error_handler err{ std::string(file_name) };
	parse_xsm(anim, bytes, bytes + c.file_size, err, sink);
	report_damaged_file(reported, file_name, err, false);
	// The start has to be read before appending. The tracks of one file then lie together, and
	// start and count describe them fully.
	uint32_t const start = uint32_t(d.bone_animations.size());
	uint32_t const added = append_bone_animations(anim, model, d.bone_animations);
	d.model_animation_starts[slot][kind] = start;
	d.model_animation_counts[slot][kind] = added;
	(void)s;
}

} // namespace

namespace {

// Tries the roles in a fixed order and stops at the first match: province flags, single names,
// naval bases, forts, culture units. A name that fits none is ignored, though its model is still
// loaded.
void assign_role(sys::state const& s, display_data& d, std::string_view name, uint16_t t, std::vector<std::string> const& flag_names) {
	size_t const slot = size_t(t) - 1;
	for(size_t f = 0; f < flag_names.size() && f < d.model_province_flags.size(); ++f) {
		if(equal_ci(name, flag_names[f])) {
			d.model_province_flags[f] = t;
			return;
		}
	}
	// Pairs a name with the display data field it sets, so a new single role needs only a table
	// row.
	struct single {
		std::string_view name;
		uint16_t display_data::*role;
	};
	static constexpr single singles[] = {
		{ "wake", &display_data::model_wake }, { "port_blockade", &display_data::model_port_blockade },
		{ "building_factory", &display_data::model_factory }, { "building_trainstation", &display_data::model_trainstation },
		{ "construction", &display_data::model_construction }, { "construction_naval", &display_data::model_construction_naval },
		{ "construction_military", &display_data::model_construction_military }, { "siege", &display_data::model_siege },
		{ "flag", &display_data::model_flag }, { "flagfloating", &display_data::model_flag_floating },
	};
	for(auto const& r : singles) {
		// The whole name must match, including case, so "construction" does not take
		// "construction_naval". If two definitions share a name, the later one wins.
		if(name == r.name) {
			d.*r.role = t;
			// This applies to all submeshes of the slot. The texture step runs later and can still
			// raise a single submesh to 1.0.
			if(r.role == &display_data::model_wake && slot < max_model_slots)
				d.model_texture_animation[slot].fill(0.5f);
			return;
		}
	}
	constexpr std::string_view naval_base = "building_naval_base";
	constexpr std::string_view fort = "building_fort";
	if(name.substr(0, naval_base.size()) == naval_base) {
		// A bare naval base name means level 0, whereas a bare fort name below means level 1.
		auto const level = building_level_of(name, naval_base.size(), 0);
		bool const ships = name.size() >= 6 && name.substr(name.size() - 6) == "_ships";
		(ships ? d.model_naval_base_ships : d.model_naval_base)[level] = t;
		return;
	}
	if(name.substr(0, fort.size()) == fort) {
		d.model_fort[building_level_of(name, fort.size(), 1)] = t;
		return;
	}
	for(auto const& c : culture_prefixes) {
		if(!has_prefix_ci(name, c.prefix))
			continue;
		// Example: "BritishGCInfantry2" leaves "infantry" once the prefix and one final digit are
		// removed, and that is compared with the unit sprites.
		std::string rest = lower(name.substr(c.prefix.size()));
		if(!rest.empty() && rest.back() >= '0' && rest.back() <= '9')
			rest.pop_back();
		auto& table = d.model_gc_unit[c.slot].unit_type_models;
		auto const& units = s.military_definitions.unit_definitions;
		for(size_t k = 0; k < units.size() && k < table.size(); ++k) {
			// Here the first definition wins, unlike the single roles. All unit types that share
			// the sprite get the model.
			if(table[k] == 0 && equal_ci(s.to_string_view(units[k].sprite), rest))
				table[k] = t;
		}
		return;
	}
}

// The order matters: position f in this list is also the position in model_province_flags.
std::vector<std::string> province_flag_names(sys::state const& s) {
	std::vector<std::string> names;
	for(auto key : s.province_definitions.flag_variable_names)
		names.push_back(text::key_to_plain_string(s, key));
	return names;
}

} // namespace

// Builds the flag names anew on each call; the loader makes them once and calls assign_role
// directly.
void assign_model_role(sys::state const& s, display_data& d, std::string_view name, uint16_t model) {
	assign_role(s, d, name, model, province_flag_names(s));
}

// Gives an empty entry the model of the same unit type from the lowest culture slot that has one,
// and failing that the first model found for another type. An entry stays 0 only if no table holds
// a model. This must run after all roles are assigned, because assign_role fills only entries that
// are still 0 and would pass over the real models.
void fill_culture_fallbacks(display_data& d) {
	auto& tables = d.model_gc_unit;
	for(size_t g = 0; g < tables.size(); ++g) {
		auto& table = tables[g].unit_type_models;
		for(size_t k = 0; k < table.size(); ++k) {
			for(size_t h = 0; h < tables.size() && table[k] == 0; ++h) {
				if(k < tables[h].unit_type_models.size())
					table[k] = tables[h].unit_type_models[k];
			}
			for(size_t h = 0; h < tables.size() && table[k] == 0; ++h) {
				for(auto m : tables[h].unit_type_models) {
					if(m != 0) {
						table[k] = m;
						break;
					}
				}
			}
		}
	}
}

void load_unit_models(sys::state& s, model_print_sink& sink) {
	auto& d = s.map_view.map_data;
	auto const root = fs::root_folder(s.file_roots);
	auto const anims = fs::subfolder(fs::subfolder(root, "gfx"), "anims");

	// Animation ranges are positions in this list, so it is emptied together with the starts and
	// counts reset below.
	d.bone_animations.clear();
	size_t const unit_types = s.military_definitions.unit_definitions.size();
	for(auto& g : d.model_gc_unit)
		g.unit_type_models.resize(unit_types, 0);
	for(size_t o = 0; o < max_model_slots; ++o) {
		d.model_submesh_starts[o].clear();
		d.model_submesh_counts[o].clear();
		d.model_textures[o].fill(0); // the names of an earlier load went with its release
		d.model_texture_animation[o].fill(0.0f);
		d.model_animation_starts[o].fill(0);
		d.model_animation_counts[o].fill(0);
	}
	d.model_province_flags.resize(sys::province_flag_count(s), 0);
	auto const flag_names = province_flag_names(s);

	std::vector<model_vertex> vertices;
	reported_files reported;
	auto const& definitions = s.ui_definitions.emfx;
	// Definitions beyond the last slot are ignored and get no role either.
	for(size_t o = 0; o < max_model_slots && o < definitions.size(); ++o) {
		auto const& def = definitions[o];
		uint16_t const t = uint16_t(o + 1);
		// The role is set before the files are opened. A definition whose actor is missing keeps
		// its model number but has no submeshes, so nothing is drawn for it.
		assign_role(s, d, s.to_string_view(dcon::text_key(def.name)), t, flag_names);

		auto const actor_name = s.to_string_view(dcon::text_key(def.actorfile));
		if(actor_name.empty())
			continue;
		auto file = fs::open_file(root, actor_name);
		if(!file)
			continue;
		auto const c = file->contents();
		auto const* bytes = reinterpret_cast<uint8_t const*>(c.data);
		xac_model model;
		parsers::error_handler err{ std::string(actor_name) };
		// The actor comes before its motions, since their tracks are matched to its node names.
		parse_xac(model, bytes, bytes + c.file_size, err, sink);

		// The kinds 0, 1 and 2 must agree with animation_idle, animation_move and
		// animation_attack.
		load_model_file(s, d, root, s.to_string_view(dcon::text_key(def.idle)), o, 0, model, sink, reported);
		load_model_file(s, d, root, s.to_string_view(dcon::text_key(def.move)), o, 1, model, sink, reported);
		load_model_file(s, d, root, s.to_string_view(dcon::text_key(def.attack)), o, 2, model, sink, reported);

		auto const built = build_actor_vertices(model, def.scale, vertices);
		// The report waits until the vertices are built, because only then is it known whether one
		// names an invalid bone.
		report_damaged_file(reported, actor_name, err, built.invalid_bone);
		for(size_t k = 0; k < built.submeshes.size(); ++k) {
			auto const& sub = built.submeshes[k];
			if(!sub.texture.empty()) {
				if(d.loaded)
					d.model_textures[o][k] = load_dds_from(anims, sub.texture + ".dds");
				if(equal_ci(sub.texture, "smoke") || equal_ci(sub.texture, "texanim"))
					d.model_texture_animation[o][k] = 1.0f;
			}
			// One start and one count are stored per built submesh, so index k also selects its
			// texture and its time factor. The builder's limit keeps k inside those arrays.
			d.model_submesh_starts[o].push_back(sub.first);
			d.model_submesh_counts[o].push_back(sub.count);
		}
	}
	fill_culture_fallbacks(d);
	d.model_vertex_count = uint32_t(vertices.size());

	if(!d.loaded)
		return;
	auto const slot = size_t(mesh_slot::models);
	glBindVertexArray(d.vertex_arrays[slot]);
	glBindBuffer(GL_ARRAY_BUFFER, d.vertex_buffers[slot]);
	if(!vertices.empty())
		glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(model_vertex)), vertices.data(), GL_STATIC_DRAW);
	// Attributes 0 to 2 share binding 0, which carries the buffer and the stride. The two pointer
	// calls below take the buffer bound to GL_ARRAY_BUFFER instead, so it must still be bound
	// there.
	glBindVertexBuffer(0, d.vertex_buffers[slot], 0, sizeof(model_vertex));
	glVertexAttribFormat(0, 3, GL_FLOAT, GL_FALSE, offsetof(model_vertex, position));
	glVertexAttribFormat(1, 2, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(model_vertex, normal));
	glVertexAttribFormat(2, 2, GL_UNSIGNED_SHORT, GL_TRUE, offsetof(model_vertex, uv));
	glVertexAttribBinding(0, 0);
	glVertexAttribBinding(1, 0);
	glVertexAttribBinding(2, 0);
	// The integer variant hands bone numbers to the shader unconverted; the plain pointer call
	// would turn them into floats.
	glVertexAttribIPointer(3, 4, GL_BYTE, sizeof(model_vertex), reinterpret_cast<void const*>(offsetof(model_vertex, bones)));
	glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, sizeof(model_vertex), reinterpret_cast<void const*>(offsetof(model_vertex, weights)));
	for(GLuint a = 0; a < 5; ++a)
		glEnableVertexAttribArray(a);
	glBindVertexArray(0);
	glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void load_unit_models(sys::state& s) {
	// Parser prints are dropped on this path; damaged files are still reported.
	model_print_sink sink{ model_print_sink::target::silent };
	load_unit_models(s, sink);
}

} // namespace map
