// Country tags, country files with templates, parties and unit names, and the flag registries.
#include "scenario/nations/countries.hpp"
#include "core/make_state.hpp"
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/parallel.hpp"
#include <unistd.h>

#include "core/container_sizing.hpp"
#include "core/state.hpp"
#include "parsing/text/values.hpp"
#include "scenario/registries.hpp"
#include "tests/support/temp_dir.hpp"
#include "platform/file_system.hpp"

namespace nations_countries_test {

namespace {

// Runs the countries list and single country files through their parsers and compares the stored
// identity columns, tag maps and exact report texts. The country_files fixture works inside a
// temporary game folder, so template and country paths resolve against files a test has written.
// Its context refers to its state, and government types must exist before the arrays keyed by them
// are sized. The later tests cover flag and variable registries, base unit types, government names
// and unit names, and build their own state.
struct tag_case {
	char const* tag;
	char const* errors;
	char const* warnings;
	bool created;
};

TEST(make_national_identity, checks_the_tag_before_creating) {
	// Reserved words are matched whatever their letter case: aNd fails like NOT, and Tag like LOG.
	// YES is the row that gets a warning and is still created.
	tag_case const cases[] = {
		{ "AB", "countries.txt line 7: encountered a tag that was not three characters\n", "", false },
		{ "ABCD", "countries.txt line 7: encountered a tag that was not three characters\n", "", false },
		{ "NOT", "countries.txt line 7: A tag which conflicts with a conditional 'NOT' or 'AND'\n", "", false },
		{ "aNd", "countries.txt line 7: A tag which conflicts with a conditional 'NOT' or 'AND'\n", "", false },
		{ "Tag", "countries.txt line 7: A tag which conflicts with a built-in 'war', 'any', 'log' or 'tag'\n", "", false },
		{ "LOG", "countries.txt line 7: A tag which conflicts with a built-in 'war', 'any', 'log' or 'tag'\n", "", false },
		{ "YES", "", "countries.txt line 7: A tag which may conflict with a built-in 'who' or 'oob'\n", true },
		{ "Abc", "", "", true },
	};
	for(auto const& c : cases) {
		// State, context and handler are new for each row, so the sizes below are 0 or 1 and a
		// report cannot carry over to the next row.
		auto state = sys::make_state();
		parsers::scenario_building_context ctx(*state);
		parsers::error_handler err("countries.txt");
		parsers::make_national_identity(c.tag, "countries/X.txt", err, 7, ctx);
		EXPECT_EQ(err.errors(), c.errors) << c.tag;
		EXPECT_EQ(err.warnings(), c.warnings) << c.tag;
		// A refused tag must leave neither a row nor a map entry; checking one alone would let the
		// other drift.
		EXPECT_EQ(state->container.national_identity_size(), c.created ? 1u : 0u) << c.tag;
		EXPECT_EQ(ctx.map_of_national_tags.size(), c.created ? 1u : 0u) << c.tag;
		EXPECT_FALSE(err.fatal);
	}
}

TEST(make_national_identity, stores_names_paths_and_the_rebel_tag) {
	auto state = sys::make_state();
	parsers::scenario_building_context ctx(*state);
	parsers::error_handler err("countries.txt");
	// Four lines give three identities: Abc gets id 1, reb id 2, the second Abc id 3, and ABCD
	// none.
	std::string_view const text = "Abc = \"countries/A.txt\"\nreb = countries/R.txt\nAbc = countries/B.txt\nABCD = x\n";
	parsers::token_generator gen(text);
	parsers::parse_countries_file(gen, err, ctx);
	auto const& ni = state->container.national_identity;
	ASSERT_EQ(state->container.national_identity_size(), 3u);
	dcon::national_identity_id const first(1);
	EXPECT_EQ(state->to_string_view(ni.name[first]), "Abc");
	EXPECT_EQ(state->to_string_view(ni.adjective[first]), "Abc_ADJ");
	EXPECT_EQ(ni.identifying_int[first], nations::tag_to_identifying_int('A', 'b', 'c'));
	// The path list runs parallel to the identity rows, entry 0 for id 1 and so on. The refused
	// ABCD line adds no path; an extra x here would shift the files of the identities after it.
	EXPECT_EQ(ctx.country_file_names, (std::vector<std::string>{ "countries/A.txt", "countries/R.txt", "countries/B.txt" }));
	// The rebel tag is recognised in lower case, and the identity it made, the second one, becomes
	// rebel_id.
	EXPECT_EQ(state->national_definitions.rebel_id, dcon::national_identity_id(2));
	// The later line of a tag given twice answers lookups.
	EXPECT_EQ(*ctx.map_of_national_tags.find(nations::tag_to_identifying_int('A', 'b', 'c')), dcon::national_identity_id(3));
	EXPECT_EQ(err.errors(), "countries.txt line 4: encountered a tag that was not three characters\n");
}

// A game folder with a country file and templates, made the working folder.
class country_files : public ::testing::Test {
protected:
	// The old working folder is saved first, for TearDown. The root is added as ".", so the change
	// to the temporary folder has to come before it.
	void SetUp() override {
		char buffer[4096];
		ASSERT_NE(getcwd(buffer, sizeof(buffer)), nullptr);
		previous = buffer;
		tmp.write("common/templates/shared.txt", "graphical_culture = AsianGC\nmonarchy = { 1 2 3 }\nparty = { name = from_template }\n");
		// The two loop templates include each other. The bad_key after the include in loop_b shows
		// whether reading goes on once the inclusion is refused.
		tmp.write("common/templates/loop_a.txt", "template = loop_b.txt\n");
		tmp.write("common/templates/loop_b.txt", "template = loop_a.txt\nbad_key = 1\n");
		ASSERT_EQ(chdir(tmp.path().c_str()), 0);
		state = sys::make_state();
		ASSERT_TRUE(state->file_roots.add_root("."));
		ctx = std::make_unique<parsers::scenario_building_context>(*state);
		// Creation order fixes the ids: monarchy is 1 and republic is 2, the numbers the tests
		// pass to colour().
		for(auto name : { "monarchy", "republic" }) {
			auto const g = state->container.create_government_type();
			ctx->map_of_governments.try_emplace(name, g);
		}
		// The colour column has one slot per government type, so it is sized after both types
		// exist.
		dcon::size_arrays(*state, {dcon::array_key::government_type});
		id = state->container.create_national_identity();
	}
	// The context goes before the state it refers to, and the working folder is left before the
	// member tmp is destroyed.
	void TearDown() override {
		ctx.reset();
		ASSERT_EQ(chdir(previous.c_str()), 0);
	}
	// Reads into the fixture's identity. It can be called repeatedly: stored values and reports
	// build up, while the reported line starts again at 1 with each text.
	void read(std::string_view text) {
		parsers::token_generator gen(text);
		parsers::country_file_context fc{*ctx, id};
		parsers::parse_country_file(gen, err, fc);
	}
	// Takes the one-based id of a government type. The result is packed with the first number of a
	// block in the low byte: { 1 2 3 } is 1 | 2 << 8 | 3 << 16.
	uint32_t colour(uint8_t g) {
		return state->container.national_identity.government_color.get(id, dcon::government_type_id(g));
	}

	test_support::temp_dir tmp;
	std::string previous;
	// Declared before ctx, which refers to it, so it is destroyed after it.
	std::unique_ptr<sys::state> state;
	std::unique_ptr<parsers::scenario_building_context> ctx;
	dcon::national_identity_id id;
	parsers::error_handler err{"countries/X.txt"};
};

TEST_F(country_files, colours_cultures_and_government_blocks) {
	read("republic = { 9 8 7 }\ncolor = { 300 -1 0 }\nmonarchy = { 1 2 3 4 }\ntyranny = { 1 1 1 }\ngraphical_culture = othergc\n");
	// Components keep only their low byte: 300 becomes 300 - 256 = 44, and -1 becomes 255.
	EXPECT_EQ(state->container.national_identity.color[id], 44u | (255u << 8));
	// The monarchy block comes after color, so it stays. Of its four numbers the last three
	// remain: 2, 3 and 4.
	EXPECT_EQ(colour(1), 2u | (3u << 8) | (4u << 16));
	EXPECT_EQ(colour(2), 44u | (255u << 8)); // color overwrote the earlier republic block
	EXPECT_EQ(err.errors(), "Invalid government type tyranny (countries/X.txt line 4)\n");
	EXPECT_EQ(err.warnings(), "Unknown graphical culture othergc (countries/X.txt, line 5)\n");
	// The unknown culture gives a warning, not an error, and the field keeps 0.
	EXPECT_EQ(state->container.national_identity.graphical_culture[id], 0);
}

TEST_F(country_files, a_template_applies_in_place_and_reports_under_its_own_name) {
	read("graphical_culture = EuropeanGC\nparty = { name = first }\ntemplate = shared.txt\nparty = { name = last }\nwho = 1\n"
		 "template = missing.txt\n");
	auto const& ni = state->container.national_identity;
	EXPECT_EQ(ni.graphical_culture[id], 19); // the template's line came later
	EXPECT_EQ(colour(1), 1u | (2u << 8) | (3u << 16));
	// A country's parties form one range, given by first id and count: first is 1, from_template
	// 2, last 3. Template parties must be created in place for this to hold.
	EXPECT_EQ(ni.political_party_first[id], dcon::political_party_id(1));
	EXPECT_EQ(ni.political_party_count[id], 3);
	EXPECT_EQ(state->to_string_view(state->container.political_party.name[dcon::political_party_id(2)]), "from_template");
	EXPECT_EQ(err.errors(), "unexpected value key who found on line 5 of file countries/X.txt\n");
	// The handler's file name is switched while a template is read and must be put back, or later
	// reports would name the template.
	EXPECT_EQ(err.file_name, "countries/X.txt");
}

TEST_F(country_files, templates_that_include_each_other_are_read_once) {
	read("template = loop_a.txt\ncolor = { 1 2 3 }\n");
	// The path is country file, loop_a, loop_b, then loop_a again, which is refused while still
	// open. loop_b then goes on to its second line and reports bad_key under its own name.
	EXPECT_EQ(err.errors(), "template loop_a.txt is already being read and includes itself (loop_b.txt line 1); it was not read again\n"
							"unexpected value key bad_key found on line 2 of file loop_b.txt\n");
	EXPECT_EQ(err.file_name, "countries/X.txt");
	// A name left in this list would make the next use of that template look like an inclusion of
	// itself.
	EXPECT_TRUE(ctx->open_country_templates.empty());
	// The country file carries on after the refused inclusion, so its color line is still read.
	EXPECT_EQ(state->container.national_identity.color[id], 1u | (2u << 8) | (3u << 16));
}

TEST_F(country_files, a_template_path_leaving_the_content_folders_is_refused) {
	read("template = \"../outside.txt\"\n");
	// No such file was written by the fixture, yet a report appears, while a template merely
	// missing inside the folder gives none. The path itself is what is refused.
	EXPECT_EQ(err.errors(), "the path ../outside.txt leaves the content folders and was not read (countries/X.txt line 1)\n");
}

TEST_F(country_files, every_identity_reads_its_own_file_in_identity_order) {
	// Five identities: two files, a path leaving the content folders, a missing file, and a file whose
	// report names it; the reports come in identity order whatever the worker count.
	tmp.write("common/countries/One.txt", "color = { 1 2 3 }\n");
	tmp.write("common/countries/Two.txt", "color = { 4 5 6 }\nwho = 1\n");
	tmp.write("common/countries/Three.txt", "color = { 7 8 9 }\n");
	// With the identity made in SetUp this gives ids 1 to 5, one for each path below.
	for(int i = 0; i < 4; ++i)
		(void)state->container.create_national_identity();
	// Paths are matched to identities by position: entry 0 belongs to id 1, entry 4 to id 5.
	ctx->country_file_names = {"countries/One.txt", "../outside.txt", "countries/Two.txt", "countries/Missing.txt",
		"countries/Three.txt"};
	for(uint32_t workers : {1u, 8u}) {
		SCOPED_TRACE(workers);
		// A new handler per round, because reports of the first round would otherwise be repeated
		// in the second.
		parsers::error_handler e;
		parallel::set_worker_count(workers);
		parsers::read_country_files(e, *ctx);
		// The worker count is set outside the fixture, so it is put back to 0 here and does not
		// stay at this round's value for later tests.
		parallel::set_worker_count(0);
		auto const& ni = state->container.national_identity;
		EXPECT_EQ(ni.color[dcon::national_identity_id(1)], 1u | (2u << 8) | (3u << 16));
		EXPECT_EQ(ni.color[dcon::national_identity_id(3)], 4u | (5u << 8) | (6u << 16));
		EXPECT_EQ(ni.color[dcon::national_identity_id(5)], 7u | (8u << 8) | (9u << 16));
		// The refused path belongs to identity 2 and the unknown key to identity 3, hence this
		// order. The missing file of identity 4 is not reported.
		EXPECT_EQ(e.errors(), "the country file path ../outside.txt leaves the content folders and was not read\n"
			"unexpected value key who found on line 2 of file countries/Two.txt\n");
	}
}

TEST_F(country_files, unit_name_lists_stay_one_range_per_unit_type) {
	parsers::make_base_unit_types(*ctx);
	auto& ni = state->container.national_identity;
	// The name ranges are kept per identity and unit type, so the unit types must exist before the
	// arrays are sized.
	dcon::size_arrays(*state, {dcon::array_key::unit_type});
	auto other = state->container.create_national_identity();
	read("unit_names = { army_base = { Alpha Be \"Gamma Two\" } cavalry = { Nope } 5 }\n");
	{
		// Another country's names are added between the two lists of the first. The later Delta
		// must still end up next to Alpha and Gamma Two, since a range is only a first id and a
		// count.
		parsers::token_generator gen(std::string_view("unit_names = { army_base = { Other } }"));
		parsers::country_file_context fc{*ctx, other};
		parsers::parse_country_file(gen, err, fc);
	}
	read("unit_names = { army_base = { Delta } }\n");
	dcon::unit_type_id const army(1);
	auto const first = ni.unit_names_first.get(id, army);
	// The three are Alpha, Gamma Two and Delta; Be does not enter the list.
	ASSERT_EQ(ni.unit_names_count.get(id, army), 3);
	auto name = [&](uint32_t i) {
		auto const& t = state->unit_names;
		// Ids start at 1 while offsets start at 0, hence the - 1. Names end with a zero byte in
		// the shared text, which is where the string built here stops.
		return std::string(t.text.data() + t.offsets[first.value - 1 + i]);
	};
	EXPECT_EQ(name(0), "Alpha");
	EXPECT_EQ(name(1), "Gamma Two");
	EXPECT_EQ(name(2), "Delta");
	EXPECT_EQ(err.errors(), "No unit type named cavalry (countries/X.txt)\n"
							"unexpected free value 5 found on line 1 of file countries/X.txt\n");
}

TEST(registries, ids_on_first_use_per_registry_and_case) {
	auto state = sys::make_state();
	parsers::scenario_building_context ctx(*state);
	parsers::error_handler err("x.txt");
	// Ids start at 1 and names are told apart by letter case, so myflag is new. Asking for MyFlag
	// again returns its first id and adds nothing.
	EXPECT_EQ(ctx.get_national_flag("MyFlag", err, 1), 1);
	EXPECT_EQ(ctx.get_national_flag("myflag", err, 1), 2);
	EXPECT_EQ(ctx.get_national_flag("MyFlag", err, 1), 1);
	// Provincial flags, global flags and variables count on their own, so each of these starts at
	// 1 again.
	EXPECT_EQ(ctx.get_provincial_flag("MyFlag", err, 1), 1);
	EXPECT_EQ(ctx.get_global_flag("g", err, 1), 1);
	EXPECT_EQ(ctx.get_national_variable("v", err, 1), 1);
	EXPECT_EQ(state->national_definitions.flag_variable_names.size(), 2u);
	// Text keys ignore letter case, so both flags show under one key; their ids stay apart.
	EXPECT_EQ(state->national_definitions.flag_variable_names[0], state->national_definitions.flag_variable_names[1]);
	EXPECT_EQ(state->province_definitions.flag_variable_names.size(), 1u);
	EXPECT_TRUE(err.errors().empty());
}

TEST(registries, a_name_past_65535_ids_is_refused) {
	auto state = sys::make_state();
	parsers::scenario_building_context ctx(*state);
	parsers::error_handler err("x.txt");
	for(uint32_t i = 1; i <= 65535; ++i)
		ASSERT_EQ(ctx.get_global_flag("f" + std::to_string(i), err, 1), i);
	// A refused name gets 0, which no registered name has.
	EXPECT_EQ(ctx.get_global_flag("one_more", err, 9), 0);
	// A full registry still answers for names it knows: f7 was the seventh added.
	EXPECT_EQ(ctx.get_global_flag("f7", err, 9), 7);
	EXPECT_EQ(err.errors(), "more than 65535 global flags; one_more was not added on line 9 of file x.txt\n");
	EXPECT_EQ(state->national_definitions.global_flag_variable_names.size(), 65535u);
}

TEST(registries, base_unit_types_and_government_names) {
	auto state = sys::make_state();
	parsers::scenario_building_context ctx(*state);
	parsers::make_base_unit_types(ctx);
	ASSERT_EQ(state->military_definitions.unit_definitions.size(), 2u);
	// An id is the position in unit_definitions plus one, so army_base is entry 0 and navy_base
	// entry 1.
	EXPECT_EQ(state->military_definitions.army_base_type, dcon::unit_type_id(1));
	EXPECT_EQ(state->military_definitions.navy_base_type, dcon::unit_type_id(2));
	EXPECT_TRUE(state->military_definitions.unit_definitions[0].is_land);
	EXPECT_FALSE(state->military_definitions.unit_definitions[1].is_land);
	EXPECT_FALSE(state->military_definitions.unit_definitions[1].active);
	EXPECT_EQ(*ctx.map_of_unit_types.find("navy_base"), dcon::unit_type_id(2));

	parsers::error_handler err("countries.txt");
	parsers::make_national_identity("ARN", "a.txt", err, 1, ctx);
	for(auto name : { "monarchy", "republic" })
		ctx.map_of_governments.try_emplace(name, state->container.create_government_type());
	// Government names are stored per identity and government type; both must exist and the arrays
	// be sized before make_government_names fills them.
	dcon::size_arrays(*state, {dcon::array_key::government_type});
	parsers::make_government_names(ctx);
	auto const& ni = state->container.national_identity;
	dcon::national_identity_id const arn(1);
	dcon::government_type_id const republic(2);
	// Keys are built from tag and government name, with _ADJ and _ruler added for the other two.
	EXPECT_EQ(state->to_string_view(ni.government_name.get(arn, republic)), "ARN_republic");
	EXPECT_EQ(state->to_string_view(ni.government_adjective.get(arn, republic)), "ARN_republic_ADJ");
	EXPECT_EQ(state->to_string_view(ni.government_ruler_name.get(arn, republic)), "ARN_republic_ruler");
}

TEST(registries, unit_names_of_game_text_are_what_converting_every_text_gives) {
	// Plain text, bytes the code page changes (a control byte, a zero byte, Latin-1 letters, the
	// section sign), and none.
	std::vector<std::string> const texts = {"Ironsides", "1st Army", "", std::string("nul\0x", 5), "a\x05b", "caf\xe9",
		"\xa7x", "tab\there", "Kaiser Wilhelm der Gro\xdf" "e"};
	// One state takes the parser's add_unit_name, the other the state's own, with the same texts
	// in the same order, so ids can be compared directly.
	auto fast = sys::make_state();
	auto plain = sys::make_state();
	for(auto const& text : texts) {
		auto const id = parsers::add_unit_name(*fast, text);
		EXPECT_EQ(id, plain->add_unit_name(text)) << text;
		EXPECT_EQ(fast->to_string_view(id), plain->to_string_view(id)) << text;
	}
	// Comparing the whole tables also catches a difference in layout that equal ids and equal
	// views would not show.
	EXPECT_EQ(fast->unit_names.text, plain->unit_names.text);
	EXPECT_EQ(fast->unit_names.offsets, plain->unit_names.offsets);
}

} // namespace

} // namespace nations_countries_test
