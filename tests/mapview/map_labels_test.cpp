// Map label blocks and texts on the fixture world: blocks by top overlord, subjects absorbed only by
// overlords with provinces, a loop of overlords, detached texts, grammatical agreement, empty names.
#include <hb.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <span>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "core/interface/interface_records.hpp"
#include "core/interface/interface_members.hpp"
#include "core/make_state.hpp"
#include "core/settings/user_settings.hpp"
#include "core/state.hpp"
#include "mapview/label_meshes.hpp"
#include "mapview/map_labels.hpp"
#include "mapview/map_uploads.hpp"
#include "mapview/map_view.hpp"
#include "platform/file_system.hpp"
#include "gamerules/provinces/provinces.hpp"
#include "queries/province_kinds.hpp"
#include "scenario/build_scenario.hpp"
#include "scenario/refresh.hpp"
#include "tests/support/temp_dir.hpp"
#include "text/fonts.hpp"
#include "text/shaping.hpp"

namespace map_labels_test {

namespace {

std::unique_ptr<sys::state> build_mini_world() {
	auto const cwd = std::filesystem::current_path();
	std::filesystem::current_path(test_support::data_path("mini_world"));
	auto s = sys::make_state();
	EXPECT_TRUE(s->file_roots.add_root("."));
	parsers::error_handler err;
	sys::build_scenario(*s, err, sys::year_month_day{1836, 1, 1});
	std::filesystem::current_path(cwd);
	EXPECT_FALSE(err.fatal) << err.errors();
	sys::fill_unsaved_data(*s);
	return s;
}

class mini_labels : public ::testing::Test {
public:
	void SetUp() override {
		state = build_mini_world();
		if(s().locale_text_buffer.empty())
			s().locale_text_buffer.push_back(0);
		for(auto [key, text] : {std::pair{"map_label_adj_province", "province:$province$ of $country$"},
				std::pair{"map_label_adj_continent", "continent:$adj$ $continentname$"}, std::pair{"map_label_adj_state", "state:$state$"},
				std::pair{"map_label_adj_tag", "tag:$tag$"}, std::pair{"map_label_east_country", "east:$country$"},
				std::pair{"map_label_west_country", "west:$country$"}, std::pair{"map_label_north_country", "north:$country$"},
				std::pair{"map_label_south_country", "south:$country$"}, std::pair{"europe", "Europe"}, std::pair{"ARN_1", "Northland"}})
			localise(key, text);
		// The identities' names need a text to count as claimants.
		for(auto tag : {"ARN", "BEL", "COR", "DUL"})
			localise(tag, tag);
	}
	sys::state& s() {
		return *state;
	}
	void localise(std::string_view key, std::string_view text) {
		s().set_localised_text(s().add_key_utf8(key), s().add_locale_data_utf8(text));
	}
	dcon::nation_id nation(std::string_view tag) {
		auto const& c = s().container;
		for(auto n : c.nation_range()) {
			auto const id = c.identity_holder_of_nation(n);
			uint32_t const code = c.national_identity.identifying_int[id];
			std::string t{char(code >> 16), char(code >> 8), char(code)};
			if(id && t == tag)
				return n;
		}
		return {};
	}
	// Province n of the fixture's definitions, by its name key "PROVn".
	dcon::province_id province(int32_t n) {
		auto const& c = s().container;
		for(auto p : c.province_range())
			if(s().to_string_view(c.province.name[p]) == "PROV" + std::to_string(n))
				return p;
		return {};
	}
	// The text of every block, after the key name of its anchor.
	std::vector<std::string> labels() {
		std::vector<std::string> out;
		map::region_set set;
		for(auto const& g : map::find_label_groups(s())) {
			set.add(g.regions);
			out.push_back(std::string(s().to_string_view(s().container.province.name[g.anchor])) + ": " + map::label_text(s(), g, set));
			set.remove(g.regions);
		}
		return out;
	}
	// Makes Arnholt, Velmora and Coldmere (1, 2, 3) one block of Arnland's away from its capital, which
	// moves to the unowned Greyspine (7, west of Arnholt), with no cores and one province in Arnholt's state.
	void detached_block() {
		auto& c = s().container;
		c.province_ownership_set_nation(province(3), nation("ARN"));
		c.nation.capital[nation("ARN")] = province(7);
		for(int32_t n : {1, 2, 3}) {
			std::vector<dcon::core_id> const cores(c.core_of_province(province(n)).begin(), c.core_of_province(province(n)).end());
			for(auto core : cores)
				c.delete_core(core);
		}
		c.province.state_membership[province(2)] = c.province.state_membership[province(3)];
	}
	void most_in_anchor_state() {
		s().container.province.state_membership[province(2)] = s().container.province.state_membership[province(1)];
	}
	void add_cores(std::string_view tag, std::vector<int32_t> provinces) {
		auto const identity = s().container.identity_holder_of_nation(nation(tag));
		for(auto n : provinces)
			(void)s().container.create_core_if_absent(province(n), identity);
	}
	std::string text_of_block_at(int32_t n) {
		map::region_set set;
		for(auto const& g : map::find_label_groups(s())) {
			if(g.anchor != province(n))
				continue;
			set.add(g.regions);
			return map::label_text(s(), g, set);
		}
		return "(no block)";
	}

	std::unique_ptr<sys::state> state;
};

TEST_F(mini_labels, blocks_follow_the_top_overlord_and_only_an_overlord_with_provinces_absorbs) {
	auto& c = s().container;
	// As built: Dulmere is Belmark's subject, but Coldmere (3) touches no land of Belmark's, so it is a
	// detached block of Belmark's; Greyspine (7) has no owner and no label.
	EXPECT_EQ(c.nation_get_ruler(nation("DUL")), nation("BEL"));
	EXPECT_EQ(labels(), (std::vector<std::string>{"PROV1: ARN", "PROV3: province:PROV3 of BEL", "PROV5: BEL", "PROV6: COR", "PROV7: "}));

	// Under Arnland, whose Velmora (2) borders Coldmere, Dulmere's land joins Arnland's block.
	c.nation_set_ruler(nation("DUL"), nation("ARN"));
	EXPECT_EQ(map::top_overlord(s(), nation("DUL")), nation("ARN"));
	EXPECT_EQ(labels(), (std::vector<std::string>{"PROV1: ARN", "PROV5: BEL", "PROV6: COR", "PROV7: "}));

	// An overlord without provinces stops the climb below it, and its own (empty) block gets no label.
	c.nation_set_ruler(nation("DUL"), nation("COR"));
	c.nation.owned_province_count[nation("COR")] = 0;
	EXPECT_EQ(map::top_overlord(s(), nation("DUL")), nation("DUL"));
	EXPECT_EQ(labels(), (std::vector<std::string>{"PROV1: ARN", "PROV3: DUL", "PROV5: BEL", "PROV6: ", "PROV7: "}));
	EXPECT_EQ(map::top_overlord(s(), dcon::nation_id{}), dcon::nation_id{});
}

TEST_F(mini_labels, a_loop_of_overlords_ends) {
	auto& c = s().container;
	c.nation_set_ruler(nation("ARN"), nation("BEL"));
	c.nation_set_ruler(nation("BEL"), nation("COR"));
	c.nation_set_ruler(nation("COR"), nation("ARN"));
	auto const top = map::top_overlord(s(), nation("ARN"));
	EXPECT_TRUE(top == nation("ARN") || top == nation("BEL") || top == nation("COR"));
	// The blocks are found too, and every land region is in exactly one of them.
	size_t regions = 0;
	for(auto const& g : map::find_label_groups(s()))
		regions += g.regions.size();
	EXPECT_EQ(regions, 5u);
}

TEST_F(mini_labels, texts_of_detached_blocks) {
	struct text_case {
		char const* what;
		void (*setup)(mini_labels&);
		char const* text;
	};
	text_case const cases[] = {
		{"no claims, one province in the anchor's state", [](mini_labels&) {}, "continent:ARN_ADJ Europe"},
		{"most in the anchor's state", [](mini_labels& t) { t.most_in_anchor_state(); }, "state:Northland"},
		{"own cores, the capital to the west", [](mini_labels& t) { t.add_cores("ARN", {1, 2, 3}); }, "west:ARN"},
		{"own cores, most in the anchor's state", [](mini_labels& t) {
			 t.add_cores("ARN", {1, 2, 3});
			 t.most_in_anchor_state();
		 }, "state:Northland"},
		{"own cores with the capital on another continent", [](mini_labels& t) {
			 t.add_cores("ARN", {1, 2, 3});
			 t.most_in_anchor_state();
			 t.s().container.province.continent[t.province(7)] = dcon::modifier_id{};
		 }, "continent:ARN_ADJ Europe"},
		{"a foreign claimant", [](mini_labels& t) { t.add_cores("COR", {1, 2, 3}); }, "tag:COR"},
		{"two foreign claimants, the second no union", [](mini_labels& t) {
			 t.add_cores("COR", {1, 2, 3});
			 t.add_cores("DUL", {1, 2, 3});
		 }, "tag:DUL"},
		{"a claimant under three quarters", [](mini_labels& t) { t.add_cores("COR", {1, 2}); }, "continent:ARN_ADJ Europe"},
	};
	for(auto const& c : cases) {
		SetUp();
		detached_block();
		c.setup(*this);
		EXPECT_EQ(text_of_block_at(1), c.text) << c.what;
	}

	// One or two provinces always read as the anchor's province.
	SetUp();
	EXPECT_EQ(text_of_block_at(3), "province:PROV3 of BEL");
}

TEST_F(mini_labels, without_the_label_texts_a_detached_block_reads_as_its_nations_name) {
	// A game folder whose localisation lacks every label key.
	for(auto key : {"map_label_adj_province", "map_label_adj_continent", "map_label_adj_state", "map_label_adj_tag",
			"map_label_east_country", "map_label_west_country", "map_label_north_country", "map_label_south_country"})
		s().localised_text_index.erase(s().find_key(key));
	EXPECT_EQ(text_of_block_at(3), "BEL");
	detached_block();
	EXPECT_EQ(text_of_block_at(1), "ARN");
	add_cores("COR", {1, 2, 3});
	EXPECT_EQ(text_of_block_at(1), "ARN");
	// With only one of them, that one reads as written, the others as the name.
	localise("map_label_adj_tag", "tag:$tag$");
	EXPECT_EQ(text_of_block_at(1), "tag:COR");
	// Keys of the name rules without a text change no name: their key names are no prefix.
	localise("ARN", "map_remove_prefixArn");
	EXPECT_EQ(map::expand_acronym(s(), "map_remove_prefixArn"), "map_remove_prefixArn");
}

TEST_F(mini_labels, adjectives_agree_only_in_a_locale_that_asks_and_an_empty_name_gives_no_label) {
	struct gender_case {
		uint16_t mode;
		char const* name;
		char const* text;
	};
	gender_case const cases[] = {
		{1, "Rosso Nera", "Rosso Nero"},
		{1, "Bella Blanco", "Bella Blanca"},
		{1, "Rosso Negro", "Rosso Negro"},
		{1, "Nera", "Nera"},
		{0, "Rosso Nera", "Rosso Nera"},
		{2, "Bella Blanco", "Bella Blanco"},
	};
	auto& c = s().container;
	auto const l = c.create_locale();
	s().font_collection.current_locale = l;
	for(auto const& g : cases) {
		c.locale.grammatical_gender_mode[l] = g.mode;
		localise("ARN", g.name);
		EXPECT_EQ(text_of_block_at(1), g.text) << g.name << " " << g.mode;
	}

	// An empty name: no label on the capital's block, the template on a detached one.
	c.locale.grammatical_gender_mode[l] = 0;
	localise("ARN", "");
	EXPECT_EQ(text_of_block_at(1), "");
	c.nation.capital[nation("ARN")] = province(7);
	EXPECT_EQ(text_of_block_at(1), "province:PROV1 of ");
}

TEST_F(mini_labels, names_lose_the_prefix_and_expand_the_acronym) {
	EXPECT_EQ(map::expand_acronym(s(), "The Union"), "The Union");
	localise("map_remove_prefix", "The ");
	localise("map_expand_acronym", "USA");
	localise("map_expand_acronym_to", "United States of America");
	EXPECT_EQ(map::expand_acronym(s(), "The Union"), "Union");
	EXPECT_EQ(map::expand_acronym(s(), "The USA"), "United States of America");
	EXPECT_EQ(map::expand_acronym(s(), "USAF"), "United States of AmericaF");
	EXPECT_EQ(map::expand_acronym(s(), "the USA"), "the USA");
}

} // namespace

namespace {

void assign_bytes(auto& property, dcon::locale_id l, std::string_view text) {
	property.assign(l, std::span<uint8_t const>(reinterpret_cast<uint8_t const*>(text.data()), text.size()));
}

// The whole rebuild with the program's map font, through the frame update's flags.
TEST_F(mini_labels, the_frame_update_rebuilds_both_label_lists_with_the_map_font) {
	auto& c = s().container;
	ASSERT_TRUE(s().file_roots.set_assets_folder(ENGINE_TEST_ASSETS_DIR));
	auto const l = c.create_locale();
	assign_bytes(c.locale.locale_name, l, "en-US");
	assign_bytes(c.locale.body_font, l, "DejaVuSans.ttf");
	assign_bytes(c.locale.header_font, l, "DejaVuSerif.ttf");
	assign_bytes(c.locale.map_font, l, "DejaVuSans-Bold.ttf");
	c.locale.hb_script[l] = uint32_t(hb_script_from_string("Latn", 4));
	text::load_locale_fonts(s(), l);
	ASSERT_TRUE(text::get_font(s(), text::font_kind::map).hb_font);
	localise("ARN", "Arnland");

	auto& d = s().map_view.map_data;
	s().user_settings.map_label = 0;
	map::update(s(), 1000);
	EXPECT_TRUE(d.province_label_vertices.empty());
	EXPECT_EQ(s().map_labels_dirty.load(), 1); // kept for when labels are switched on

	s().user_settings.map_label = 3;
	map::update(s(), 2000);
	EXPECT_EQ(s().map_labels_dirty.load(), 0);
	EXPECT_EQ(s().province_labels_dirty.load(), 0);
	// Every province has a name key ("PROVn": five glyphs, no space).
	EXPECT_EQ(d.province_label_vertices.size(), 8u * 5u * 6u);
	EXPECT_EQ(d.province_label_counts.size(), 8u * 5u);
	EXPECT_EQ(d.province_label_firsts.size(), 8u * 5u);
	EXPECT_FALSE(d.map_label_textures.empty());
	EXPECT_EQ(d.map_label_vertices.size(), 6 * d.map_label_textures.size());
	EXPECT_EQ(d.map_label_counts.size(), d.map_label_textures.size());
	EXPECT_TRUE(std::is_sorted(d.map_label_textures.rbegin(), d.map_label_textures.rend()));
	for(auto const& v : d.map_label_vertices) {
		EXPECT_TRUE(v.position.x > -0.1f && v.position.x < 1.1f && v.position.y > -0.1f && v.position.y < 1.1f);
		EXPECT_GT(v.size, 0.0f);
	}
}

// The map font of the program's assets, made current in a new locale.
void load_map_font(sys::state& s) {
	auto& c = s.container;
	ASSERT_TRUE(s.file_roots.set_assets_folder(ENGINE_TEST_ASSETS_DIR));
	auto const l = c.create_locale();
	assign_bytes(c.locale.locale_name, l, "en-US");
	assign_bytes(c.locale.body_font, l, "DejaVuSans.ttf");
	assign_bytes(c.locale.header_font, l, "DejaVuSerif.ttf");
	assign_bytes(c.locale.map_font, l, "DejaVuSans-Bold.ttf");
	c.locale.hb_script[l] = uint32_t(hb_script_from_string("Latn", 4));
	text::load_locale_fonts(s, l);
	ASSERT_TRUE(text::get_font(s, text::font_kind::map).hb_font);
}

TEST_F(mini_labels, a_label_text_past_the_limit_is_cut_with_an_ellipsis) {
	load_map_font(s());
	auto const& font = text::get_font(s(), text::font_kind::map);
	size_t const limit = map::max_label_characters;
	std::string const at_limit(limit, 'W');
	EXPECT_EQ(map::cut_label_text(at_limit, font), at_limit);
	EXPECT_EQ(map::cut_label_text(at_limit + "W", font), std::string(limit - 1, 'W') + "\u2026");
	// Counted in characters, not bytes: 64 two-byte ones are kept, the 65th cuts at a character's start.
	std::string two_bytes;
	for(size_t i = 0; i < limit; ++i)
		two_bytes += "\xC3\xA9";
	EXPECT_EQ(map::cut_label_text(two_bytes, font), two_bytes);
	EXPECT_EQ(map::cut_label_text(two_bytes + "x", font), two_bytes.substr(0, 2 * (limit - 1)) + "\u2026");
	// A font without the ellipsis: three full stops within the same count.
	text::font const faceless;
	EXPECT_EQ(map::cut_label_text(at_limit + "W", faceless), std::string(limit - 3, 'W') + "...");
}

TEST_F(mini_labels, a_megabyte_name_costs_a_labels_worth_of_quads) {
	load_map_font(s());
	auto& d = s().map_view.map_data;
	s().user_settings.map_label = 3;
	std::string const huge(1 << 20, 'W');
	localise("PROV1", huge);
	localise("ARN", huge);
	map::update_province_labels(s(), d);
	map::update_map_labels(s(), d);
	// Seven names of five glyphs and one of at most the limit.
	EXPECT_LE(d.province_label_vertices.size(), (7u * 5u + map::max_label_characters) * 6u);
	EXPECT_GT(d.province_label_vertices.size(), 8u * 5u * 6u);
	size_t const labels = map::find_label_groups(s()).size();
	EXPECT_LE(d.map_label_textures.size(), labels * map::max_label_characters);
	EXPECT_LT(d.map_label_vertices.capacity() * sizeof(map::text_line_vertex), size_t(1) << 20);
}

TEST_F(mini_labels, on_a_map_of_small_provinces_each_label_is_sized_to_its_curve) {
	// The fixture's map is 12 x 7 pixels: one or a few pixels a province.
	load_map_font(s());
	auto& d = s().world_map;
	ASSERT_LE(d.size_x * d.size_y, 100u);
	auto& font = text::get_font(s(), text::font_kind::map);
	auto const label_font = map::label_font_of(font);
	size_t placed = 0;
	for(uint8_t mode : {uint8_t(1), uint8_t(2), uint8_t(3)}) {
		map::region_set regions;
		for(auto const& g : map::find_label_groups(s())) {
			regions.add(g.regions);
			auto const text = map::label_text(s(), g, regions);
			text::glyph_run glyphs;
			text::shape_bidi_runs(font, s(), text::font_kind::map, glyphs, text);
			float const width = text::glyph_run_width(glyphs, 0, glyphs.size(), 1.0f);
			auto const line = map::place_label(s(), d, std::move(glyphs), width, regions, mode);
			regions.remove(g.regions);
			if(!line)
				continue;
			std::vector<map::text_line_vertex> vertices;
			std::vector<uint32_t> textures;
			map::build_map_label_quads(label_font, std::span(&*line, 1), float(d.size_x), float(d.size_y), false, vertices, textures);
			if(vertices.empty())
				continue;
			++placed;
			// The curve's length in map pixels, as drawn (c0 + c1 t + c2 t^2 + c3 t^3 over t in 0 to 1).
			auto const& c = line->coefficients;
			float length = 0.0f;
			glm::vec2 last = line->origin + glm::vec2(0.0f, c[0] * line->size.y);
			for(int32_t i = 1; i <= 1000; ++i) {
				float const t = float(i) / 1000.0f;
				glm::vec2 const p = line->origin + glm::vec2(t * line->size.x, (c[0] + c[1] * t + c[2] * t * t + c[3] * t * t * t) * line->size.y);
				length += glm::length(p - last);
				last = p;
			}
			// The size value is z_q / (2 W), z_q the scale's step nearest to 0.8 of the curve (twice its
			// length) over the text's width: the two roundings of the exponent leave it within
			// 1.618034^0.6 of that. The glyphs' anchors lie within the curve's length of each other.
			float const z = 2.0f * length / width;
			for(size_t v = 0; v < vertices.size(); v += 6) {
				float const zq = vertices[v].size * 2.0f * float(d.size_x);
				EXPECT_LE(zq, 0.8f * z * 1.34f) << text;
				EXPECT_GE(zq, 0.8f * z / 1.34f) << text;
			}
			glm::vec2 const first(vertices.front().position.x * float(d.size_x), vertices.front().position.y * float(d.size_y));
			for(size_t v = 0; v < vertices.size(); v += 6) {
				glm::vec2 const at(vertices[v].position.x * float(d.size_x), vertices[v].position.y * float(d.size_y));
				EXPECT_LE(glm::length(at - first), 1.1f * length + vertices[v].size * 2.0f * float(d.size_x)) << text;
			}
		}
	}
	EXPECT_GT(placed, 0u);
}

TEST_F(mini_labels, a_rebuild_after_changes_equals_a_full_rebuild) {
	auto same_as_full = [&](char const* what) {
		auto& d = s().map_view.map_data;
		map::update_map_labels(s(), d);
		auto const vertices = d.map_label_vertices;
		auto const textures = d.map_label_textures;
		map::rebuild_all_map_labels(s(), d);
		EXPECT_FALSE(textures.empty()) << what;
		EXPECT_EQ(textures, d.map_label_textures) << what;
		ASSERT_EQ(vertices.size(), d.map_label_vertices.size()) << what;
		EXPECT_EQ(std::memcmp(vertices.data(), d.map_label_vertices.data(), vertices.size() * sizeof(vertices[0])), 0) << what;
	};
	{
		load_map_font(s());
		localise("ARN", "Arnland");
		localise("BEL", "Belmark");
		s().user_settings.map_label = 3;
		map::update_map_labels(s(), s().map_view.map_data);
		same_as_full("nothing changed");
		// Coldmere (3) goes from Belmark to Arnland: two nations' blocks change, the others stay.
		ASSERT_TRUE(provinces::change_province_owner(s(), province(3), nation("ARN")));
		provinces::update_connected_regions(s());
		same_as_full("one province changed hands");
		// A new name changes the text of a block whose provinces stay.
		localise("COR", "Corvale");
		same_as_full("a name changed");
		// A province's region changes without a change of owner.
		ASSERT_TRUE(provinces::change_province_owner(s(), province(1), nation("COR")));
		provinces::update_connected_regions(s());
		ASSERT_TRUE(provinces::change_province_owner(s(), province(1), nation("ARN")));
		provinces::update_connected_regions(s());
		same_as_full("a province changed hands and back");
		// The mode: every label again.
		s().user_settings.map_label = 1;
		same_as_full("another mode");
	}
}

// The frame reads the labels while it holds the game and makes their quads after letting it go:
// the quads are those of the state it read, whatever the game does meanwhile, and they follow the
// next ownership change as a full rebuild would.
TEST_F(mini_labels, the_frames_labels_are_read_under_the_hold_and_made_after_it) {
	load_map_font(s());
	localise("ARN", "Arnland");
	localise("BEL", "Belmark");
	s().user_settings.map_label = 3;
	auto& d = s().map_view.map_data;
	map::update(s(), 1000);
	auto const before = d.map_label_vertices;
	ASSERT_FALSE(before.empty());
	auto same_vertices = [](std::vector<map::text_line_vertex> const& a, std::vector<map::text_line_vertex> const& b) {
		return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])) == 0;
	};

	// Coldmere (3) goes from Belmark to Arnland; the reference is a full rebuild of that state.
	ASSERT_TRUE(provinces::change_province_owner(s(), province(3), nation("ARN")));
	provinces::update_connected_regions(s());
	map::display_data full;
	map::rebuild_all_map_labels(s(), full);
	ASSERT_FALSE(same_vertices(full.map_label_vertices, before));

	s().map_labels_dirty.store(1);
	map::update_before_drawing(s(), 2000);
	EXPECT_TRUE(map::upload_waits(d, map::pending_upload::map_labels));
	EXPECT_TRUE(same_vertices(d.map_label_vertices, before)); // nothing made under the hold
	// The game moves on before the frame draws: Coldmere goes back.
	ASSERT_TRUE(provinces::change_province_owner(s(), province(3), nation("BEL")));
	provinces::update_connected_regions(s());
	map::upload_pending(d, s());
	EXPECT_FALSE(map::upload_waits(d, map::pending_upload::map_labels));
	EXPECT_TRUE(same_vertices(d.map_label_vertices, full.map_label_vertices));
	EXPECT_EQ(d.map_label_textures, full.map_label_textures);
	EXPECT_EQ(d.map_label_counts.size(), full.map_label_textures.size());

	// The change back raises the flag as the rules do: the next frame shows it.
	s().map_labels_dirty.store(1);
	map::update_before_drawing(s(), 3000);
	map::upload_pending(d, s());
	EXPECT_TRUE(same_vertices(d.map_label_vertices, before));
}

} // namespace

} // namespace map_labels_test
