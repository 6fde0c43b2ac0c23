// Refused and damaged scenario and save files leave the whole game state as it was.
#include <gtest/gtest.h>
#include "core/make_state.hpp"
#include "core/interface/ui_definitions.hpp"
#include "platform/file_system.hpp"
#include <memory>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include <zstd.h>

#include "core/state.hpp"
#include "script/effect/codes.hpp"
#include "serialization/checksum.hpp"
#include "serialization/compressed_section.hpp"
#include "serialization/file_headers.hpp"
#include "serialization/game_files.hpp"
#include "serialization/sections.hpp"
#include "tests/serialization/state_image.hpp"
#include "tests/serialization/records_in_range.hpp"
#include "tests/serialization/stream_fixture.hpp"
#include "tests/serialization/zero_frame.hpp"
#include "tests/support/temp_dir.hpp"

namespace refused_files_integration_test {

namespace {

// A small game: every kind filled from `seed`, a few members set.
void fill_world(sys::state& s, uint64_t seed, uint32_t rows, char const* extra_root) {
	stream_test::populate(s.container, seed, rows);
	stream_test::keep_records_in_range(s);
	// The filled rows hold arbitrary keys: every condition and effect key names the sentinel word and
	// every value modifier key an empty record, so that the stores pass the load-time check.
	s.trigger_data = { 0x6934, uint16_t(seed), 3 };
	s.trigger_data_indices.assign(0x10000, 0);
	s.effect_data = { effect::no_effect_sentinel };
	s.effect_data_indices.assign(0x10000, 0);
	s.value_modifiers.assign(0xFFFF, {});
	s.key_buffer = { 'a', 0, 'b', 0 };
	s.start_date = int64_t(seed) * 100;
	s.end_date = s.start_date + 5000;
	ui::gfx_object sprite;
	sprite.number_of_frames = int16_t(seed);
	s.ui_definitions.gfx.push_back(sprite);
	s.current_date = sys::date(uint32_t(400 + seed));
	s.game_seed = uint32_t(1000 + seed);
	s.national_definitions.flag_variable_names.assign(3, dcon::text_key(1));
	s.national_definitions.variable_names.assign(3, dcon::text_key(2));
	s.province_definitions.flag_variable_names.assign(3, dcon::text_key(2));
	s.local_player_nation = dcon::nation_id(1);
	ASSERT_TRUE(s.file_roots.add_root("."));
	if(extra_root) {
		ASSERT_TRUE(s.file_roots.add_root(extra_root));
	}
}

std::vector<uint8_t> scenario_section(sys::state& s, uint64_t& members) {
	auto sizes = sys::sizeof_scenario_section(s);
	std::vector<uint8_t> out(size_t(sizes.total));
	sys::write_scenario_section(out.data(), s);
	members = sizes.members;
	return out;
}

std::vector<uint8_t> save_section(sys::state& s) {
	std::vector<uint8_t> out(size_t(sys::sizeof_save_section(s).total));
	sys::write_save_section(out.data(), s);
	return out;
}

std::string utf16(std::string const& ascii) {
	std::string out;
	for(char c : ascii) {
		out += c;
		out += '\0';
	}
	return out;
}

sys::checksum_key stream_digest(std::vector<uint8_t> const& scen, uint64_t members) {
	uint64_t const from = members < scen.size() ? members : scen.size();
	return sys::blake2b_512(scen.data() + from, size_t(scen.size() - from));
}

// A scenario file of raw sections, digested as the writer digests (the bytes after `members`)
// unless another digest is given.
std::vector<uint8_t> scenario_file(std::vector<uint8_t> const& scen, uint64_t members, std::vector<uint8_t> const& save,
	std::string const& roots_utf16, sys::checksum_key const* digest = nullptr) {
	sys::scenario_header h;
	h.count = 1;
	h.timestamp = 99;
	h.checksum = digest ? *digest : stream_digest(scen, members);
	std::vector<uint8_t> file;
	EXPECT_TRUE(sys::build_scenario_file(h, roots_utf16, scen.data(), scen.size(), save.data(), save.size(), file));
	return file;
}

std::vector<uint8_t> save_file(std::vector<uint8_t> const& save, sys::checksum_key const& checksum) {
	sys::save_header h;
	h.checksum = checksum;
	std::vector<uint8_t> file;
	EXPECT_TRUE(sys::build_save_file(h, save.data(), save.size(), file));
	return file;
}

std::vector<uint8_t> cut(std::vector<uint8_t> v, size_t n) {
	v.resize(n);
	return v;
}

struct named_file {
	std::string what;
	std::vector<uint8_t> bytes;
};

// Where the two compressed sections of a scenario file lie: {begin, end} of each.
std::vector<std::pair<size_t, size_t>> scenario_file_sections(std::vector<uint8_t> const& file) {
	uint32_t units = 0;
	std::memcpy(&units, file.data() + 84, 4);
	size_t at = 88 + size_t(units) * 2;
	std::vector<std::pair<size_t, size_t>> out;
	for(int i = 0; i < 2; ++i) {
		uint32_t c = 0;
		std::memcpy(&c, file.data() + at, 4);
		out.push_back({ at, at + 8 + c });
		at += 8 + c;
	}
	return out;
}

// A compressed section whose frame states `stated` content bytes but holds three.
std::vector<uint8_t> lying_section(uint32_t stated) {
	std::vector<uint8_t> out = { 15, 0, 0, 0, 0, 0, 0, 0, 0x28, 0xB5, 0x2F, 0xFD, 0xA0, 0, 0, 0, 0, 0x19, 0, 0, 'a', 'b', 'c' };
	std::memcpy(out.data() + 4, &stated, 4);
	std::memcpy(out.data() + 13, &stated, 4);
	return out;
}

struct refused_files : ::testing::Test {
	// The game folder, with the folder that the source's mod root names.
	test_support::temp_dir game_folder;
	std::filesystem::path const cwd = std::filesystem::current_path();
	std::unique_ptr<sys::state> target = sys::make_state();
	std::unique_ptr<sys::state> scratch = sys::make_state();
	std::unique_ptr<sys::state> source = sys::make_state();
	std::vector<uint8_t> loaded_file;

	// The target holds a loaded scenario; the source is another game of the same shape, so that a
	// file made from it would change every part of the target if it were read even in part.
	void SetUp() override {
		std::filesystem::create_directories(game_folder.path() / "mod" / "b");
		game_folder.write("mod/file", "not a folder");
		std::filesystem::current_path(game_folder.path());
		auto loaded = sys::make_state();
		fill_world(*loaded, 5, 30, nullptr);
		ASSERT_TRUE(sys::make_scenario_file(*loaded, 1, 100, loaded_file));
		ASSERT_TRUE(sys::read_scenario_file(*target, loaded_file.data(), loaded_file.size(), "a.bin", *scratch));
		fill_world(*source, 6, 30, "mod/b");
	}
	void TearDown() override { std::filesystem::current_path(cwd); }

	void expect_refused_whole(std::vector<named_file> const& files, bool save) {
		auto const before = state_test::image_of(*target);
		for(auto const& f : files) {
			bool const read = save ? sys::read_save_file(*target, f.bytes.data(), f.bytes.size(), "f.bin", *scratch)
								   : sys::read_scenario_file(*target, f.bytes.data(), f.bytes.size(), "f.bin", *scratch);
			EXPECT_FALSE(read) << f.what;
			EXPECT_TRUE(state_test::image_of(*target) == before) << f.what;
		}
	}
};

TEST_F(refused_files, scenario_files_refused_in_any_part_change_nothing) {
	uint64_t members = 0;
	auto scen = scenario_section(*source, members);
	auto save = save_section(*source);
	auto const roots = source->file_roots.roots_to_utf16le();
	auto const whole = scenario_file(scen, members, save, roots);
	auto const sections = scenario_file_sections(whole);

	std::vector<named_file> files;
	for(size_t at : { size_t(0), size_t(50), size_t(84), size_t(90), (sections[0].first + sections[0].second) / 2,
			sections[1].first + 4, (sections[1].first + sections[1].second) / 2, whole.size() - 1 })
		files.push_back({ "file cut at " + std::to_string(at), cut(whole, at) });
	auto other_version = whole;
	other_version[4] ^= 1;
	files.push_back({ "other version", other_version });
	auto wrong_digest = whole;
	wrong_digest[4 + 16 + 7] ^= 0x20;
	files.push_back({ "stored digest differs", wrong_digest });
	files.push_back({ "unsafe content root", scenario_file(scen, members, save, utf16(";.;..")) });
	files.push_back({ "content root that does not exist", scenario_file(scen, members, save, utf16(";.;mod/c")) });
	files.push_back({ "content root that is a file", scenario_file(scen, members, save, utf16(";.;mod/file")) });
	{
		// Sections whose frames state 2 GB: a file of a few hundred bytes.
		auto lying = cut(whole, sections[0].first);
		auto const section = lying_section(0x7FFE'0000u);
		lying.insert(lying.end(), section.begin(), section.end());
		lying.insert(lying.end(), whole.begin() + long(sections[1].first), whole.end());
		files.push_back({ "scenario section stating 2 GB", lying });
		auto lying_save = cut(whole, sections[1].first);
		lying_save.insert(lying_save.end(), section.begin(), section.end());
		files.push_back({ "save section stating 2 GB", lying_save });
	}
	auto const digest = stream_digest(scen, members);
	auto changed_stream = scen;
	changed_stream.back() ^= 1;
	files.push_back({ "record stream changed under the stored digest", scenario_file(changed_stream, members, save, roots, &digest) });
	files.push_back({ "scenario members cut", scenario_file(cut(scen, size_t(members / 2)), members, save, roots) });
	files.push_back({ "scenario record stream cut",
		scenario_file(cut(scen, size_t(members + (scen.size() - members) / 2)), members, save, roots) });
	auto const save_members = sys::sizeof_save_section(*source).members;
	files.push_back({ "save members cut", scenario_file(scen, members, cut(save, size_t(save_members / 2)), roots) });
	files.push_back({ "save record stream cut",
		scenario_file(scen, members, cut(save, size_t(save_members + (save.size() - save_members) / 2)), roots) });
	{
		// A save section that changes a count the scenario section set.
		auto smaller = sys::make_state();
		fill_world(*smaller, 7, 20, nullptr);
		files.push_back({ "save section of another shape", scenario_file(scen, members, save_section(*smaller), roots) });
	}
	{
		// A start day at the end of the day numbers would overflow every date conversion.
		auto const start = source->start_date;
		source->start_date = std::numeric_limits<int64_t>::max() - 5;
		uint64_t far_members = 0;
		auto far = scenario_section(*source, far_members);
		source->start_date = start;
		files.push_back({ "start day out of range", scenario_file(far, far_members, save, roots) });
	}
	expect_refused_whole(files, false);

	// The whole file is accepted, and changes the state: the refusals above were not for nothing.
	auto const before = state_test::image_of(*target);
	ASSERT_TRUE(sys::read_scenario_file(*target, whole.data(), whole.size(), "b.bin", *scratch));
	auto const after = state_test::image_of(*target);
	EXPECT_NE(after.scenario_section, before.scenario_section);
	EXPECT_NE(after.save_section, before.save_section);
	EXPECT_NE(after.roots, before.roots);

	// The digest covers the record stream alone: a changed members part keeps it.
	auto changed_members = scen;
	changed_members[0] ^= 1;
	auto const members_file = scenario_file(changed_members, members, save, roots, &digest);
	ASSERT_TRUE(sys::read_scenario_file(*target, members_file.data(), members_file.size(), "c.bin", *scratch));
	EXPECT_EQ(std::memcmp(target->scenario_checksum.data(), digest.data, 64), 0);
}

// Roots are found as content files are, without regard to case.
TEST_F(refused_files, content_roots_that_exist_in_another_case_are_taken) {
	uint64_t members = 0;
	auto const scen = scenario_section(*source, members);
	auto const file = scenario_file(scen, members, save_section(*source), utf16(";.;MOD/B"));
	ASSERT_TRUE(sys::read_scenario_file(*target, file.data(), file.size(), "b.bin", *scratch));
	EXPECT_EQ(target->file_roots.roots().size(), 2u);
}

TEST_F(refused_files, save_files_refused_in_any_part_change_nothing) {
	sys::checksum_key loaded;
	std::memcpy(loaded.data, target->scenario_checksum.data(), 64);
	auto save = save_section(*source);
	auto const whole = save_file(save, loaded);
	auto const members = sys::sizeof_save_section(*source).members;

	std::vector<named_file> files;
	for(size_t at : { size_t(0), size_t(100), size_t(124), size_t(130), whole.size() / 2, whole.size() - 1 })
		files.push_back({ "file cut at " + std::to_string(at), cut(whole, at) });
	auto other = loaded;
	other.data[0] ^= 1;
	files.push_back({ "another scenario's save", save_file(save, other) });
	files.push_back({ "save members cut", save_file(cut(save, size_t(members / 2)), loaded) });
	files.push_back({ "save record stream cut", save_file(cut(save, size_t(members + (save.size() - members) / 2)), loaded) });
	auto smaller = sys::make_state();
	fill_world(*smaller, 7, 20, nullptr);
	files.push_back({ "save of another shape", save_file(save_section(*smaller), loaded) });
	{
		auto lying = cut(whole, 124);
		auto const section = lying_section(0x7FFE'0000u);
		lying.insert(lying.end(), section.begin(), section.end());
		files.push_back({ "save of 147 bytes stating 2 GB", lying });
	}
	expect_refused_whole(files, true);

	auto const before = state_test::image_of(*target);
	ASSERT_TRUE(sys::read_save_file(*target, whole.data(), whole.size(), "s.bin", *scratch));
	EXPECT_NE(state_test::image_of(*target).save_section, before.save_section);
}

// Saves carry raw records that the rules index with unchecked: one naming an object past its kind's
// count, or a type or state past its range, refuses the whole save.
TEST_F(refused_files, saves_with_records_out_of_range_are_refused) {
	sys::checksum_key loaded;
	std::memcpy(loaded.data, target->scenario_checksum.data(), 64);
	struct damaged_record {
		char const* what;
		void (*damage)(sys::state&);
	};
	damaged_record const cases[] = {
		{"request of an unknown type", [](sys::state& s) { s.pending_diplomatic_messages[5].kind = diplomatic_message::type(10); }},
		{"request from a nation past the count", [](sys::state& s) {
			auto& m = s.pending_diplomatic_messages[0];
			m.kind = diplomatic_message::type(2);
			m.from = dcon::nation_id(uint16_t(s.container.nation_size() + 1));
		}},
		{"call to arms into a war past the count", [](sys::state& s) {
			auto& m = s.pending_diplomatic_messages[127];
			m.kind = diplomatic_message::type(3);
			m.payload[0] = uint8_t(s.container.war_size() + 1);
		}},
		{"state transfer of a state past the count", [](sys::state& s) {
			auto& m = s.pending_diplomatic_messages[1];
			m.kind = diplomatic_message::type(9);
			uint16_t const state = uint16_t(s.container.state_definition_size() + 1);
			std::memcpy(m.payload.data(), &state, 2);
		}},
		{"nation of a government type past the count", [](sys::state& s) {
			s.container.nation.government_type[dcon::nation_id(2)] =
				dcon::government_type_id(uint8_t(s.container.government_type_size() + 1));
		}},
		{"more crisis participants than nations there can be", [](sys::state& s) {
			s.crisis_state.participants.resize(2001);
		}},
		{"crisis participant offering a cb past the count", [](sys::state& s) {
			s.crisis_state.participants.resize(3);
			s.crisis_state.participants[2].joined_with_offer.wargoal_type = dcon::cb_type_id(uint8_t(s.container.cb_type_size() + 1));
		}},
		{"casus belli against a nation past the count", [](sys::state& s) {
			military::available_cb const cb{sys::date(3), uint16_t(s.container.nation_size() + 1), 1};
			s.container.nation.available_cbs.assign(dcon::nation_id(2), std::span<military::available_cb const>(&cb, 1));
		}},
		{"timed modifier past the count", [](sys::state& s) {
			sys::dated_modifier const m{sys::date(3), uint16_t(s.container.modifier_size() + 1), 0};
			s.container.province.current_modifiers.assign(dcon::province_id(4), std::span<sys::dated_modifier const>(&m, 1));
		}},
		{"battle reserve of an unknown type", [](sys::state& s) {
			military::reserve_regiment const r{1, 6};
			s.container.land_battle.reserves.assign(dcon::land_battle_id(1), std::span<military::reserve_regiment const>(&r, 1));
		}},
		{"ship slot aiming past the slots", [](sys::state& s) {
			military::ship_in_battle const b[2] = {{1, 1, 0x67E8}, {2, 2, 0x47E8}};
			s.container.naval_battle.slots.assign(dcon::naval_battle_id(1), std::span<military::ship_in_battle const>(b, 2));
		}},
		{"ship slot in an unknown state", [](sys::state& s) {
			military::ship_in_battle const b{1, 0, uint16_t(0x6000 | (6 << 10))};
			s.container.naval_battle.slots.assign(dcon::naval_battle_id(1), std::span<military::ship_in_battle const>(&b, 1));
		}},		// The names are read up to their NUL, which must be there before the table ends.
		{"unit name table without its last NUL", [](sys::state& s) {
			(void)s.add_unit_name("Ney");
			s.unit_names.text.pop_back();
		}},
		{"unit name past the table's text", [](sys::state& s) {
			(void)s.add_unit_name("Ney");
			s.unit_names.offsets.push_back(uint32_t(s.unit_names.text.size()));
		}},
		{"nation row left free below the count", [](sys::state& s) {
			s.container.delete_nation(dcon::nation_id(2));
		}},
	};
	std::vector<named_file> files;
	for(auto const& c : cases) {
		auto damaged = sys::make_state();
		fill_world(*damaged, 6, 30, "mod/b");
		c.damage(*damaged);
		files.push_back({c.what, save_file(save_section(*damaged), loaded)});
	}
	expect_refused_whole(files, true);

	// The same records within their ranges load.
	auto sound = sys::make_state();
	fill_world(*sound, 6, 30, "mod/b");
	sound->crisis_state.participants.resize(2000);
	sound->pending_diplomatic_messages[3].kind = diplomatic_message::type(9);
	sound->pending_diplomatic_messages[3].from = dcon::nation_id(uint16_t(sound->container.nation_size()));
	(void)sound->add_unit_name("Ney");
	auto const file = save_file(save_section(*sound), loaded);
	EXPECT_TRUE(sys::read_save_file(*target, file.data(), file.size(), "s.bin", *scratch));
}

// Scenario files carry the research records and technology folders: one out of range refuses it.
TEST_F(refused_files, scenarios_with_research_records_out_of_range_are_refused) {
	auto const file_of = [&](sys::state& s) {
		uint64_t members = 0;
		auto const scen = scenario_section(s, members);
		return scenario_file(scen, members, save_section(s), s.file_roots.roots_to_utf16le());
	};
	std::vector<named_file> files;
	{
		auto s = sys::make_state();
		fill_world(*s, 6, 30, "mod/b");
		s->container.technology.folder_index[dcon::technology_id(2)] = 3;
		files.push_back({"technology in a folder past the folders", file_of(*s)});
	}
	{
		auto s = sys::make_state();
		fill_world(*s, 6, 30, "mod/b");
		sys::commodity_modifier const m{1.0f, uint8_t(s->container.commodity_size() + 1), {}};
		s->container.invention.rgo_size.assign(dcon::invention_id(1), std::span<sys::commodity_modifier const>(&m, 1));
		files.push_back({"invention naming a good past the count", file_of(*s)});
	}
	expect_refused_whole(files, false);
}

// What the scratch state read reaches the state without being read again: a file loads the same game
// over any earlier one, also while the scratch state still holds what another file left in it.
TEST_F(refused_files, accepted_files_load_the_same_game_over_any_earlier_one) {
	uint64_t members = 0;
	auto const scen = scenario_section(*source, members);
	auto const save = save_section(*source);
	auto const file = scenario_file(scen, members, save, source->file_roots.roots_to_utf16le());
	sys::checksum_key loaded;
	std::memcpy(loaded.data, target->scenario_checksum.data(), 64);
	auto const save_of_loaded = save_file(save, loaded);

	// The same files read by states that never held anything else.
	auto fresh = sys::make_state();
	auto fresh_scratch = sys::make_state();
	ASSERT_TRUE(sys::read_scenario_file(*fresh, file.data(), file.size(), "b.bin", *fresh_scratch));
	fresh->game_seed = 0;
	auto const expected_scenario = state_test::image_of(*fresh);
	ASSERT_TRUE(sys::read_scenario_file(*fresh, loaded_file.data(), loaded_file.size(), "a.bin", *fresh_scratch));
	ASSERT_TRUE(sys::read_save_file(*fresh, save_of_loaded.data(), save_of_loaded.size(), "s.bin", *fresh_scratch));
	auto const expected_save = state_test::image_of(*fresh);

	for(int round = 0; round < 2; ++round) {
		ASSERT_TRUE(sys::read_scenario_file(*target, file.data(), file.size(), "b.bin", *scratch));
		target->game_seed = 0;
		auto const image = state_test::image_of(*target);
		EXPECT_TRUE(image.scenario_section == expected_scenario.scenario_section) << round;
		EXPECT_TRUE(image.save_section == expected_scenario.save_section) << round;

		ASSERT_TRUE(sys::read_scenario_file(*target, loaded_file.data(), loaded_file.size(), "a.bin", *scratch));
		ASSERT_TRUE(sys::read_save_file(*target, save_of_loaded.data(), save_of_loaded.size(), "s.bin", *scratch));
		auto const saved = state_test::image_of(*target);
		EXPECT_TRUE(saved.scenario_section == expected_save.scenario_section) << round;
		EXPECT_TRUE(saved.save_section == expected_save.save_section) << round;
	}
}

TEST_F(refused_files, the_scratch_state_must_be_another_state) {
	EXPECT_DEATH(
		(void)sys::read_scenario_file(*target, loaded_file.data(), loaded_file.size(), "a.bin", *target),
		"Assertion failed: .*the scratch state is another state");
}

// One flipped bit anywhere in a compressed section of a file we wrote: the record stream digest
// and the frames' content checksums refuse it.
TEST_F(refused_files, a_flipped_bit_in_a_compressed_section_is_refused) {
	std::vector<uint8_t> scen_file;
	ASSERT_TRUE(sys::make_scenario_file(*source, 1, 100, scen_file));
	std::vector<named_file> scenario_flips;
	for(auto [begin, end] : scenario_file_sections(scen_file)) {
		size_t const stride = (end - begin) / 150 + 1;
		for(size_t at = begin; at < end; at += stride) {
			auto bad = scen_file;
			bad[at] ^= uint8_t(1u << (at % 8));
			scenario_flips.push_back({ "scenario file, bit " + std::to_string(at % 8) + " of byte " + std::to_string(at), bad });
		}
	}
	expect_refused_whole(scenario_flips, false);

	std::memcpy(source->scenario_checksum.data(), target->scenario_checksum.data(), 64);
	std::vector<uint8_t> save;
	ASSERT_TRUE(sys::make_save_file(*source, "s", 100, save));
	std::vector<named_file> save_flips;
	size_t const stride = (save.size() - 124) / 150 + 1;
	for(size_t at = 124; at < save.size(); at += stride) {
		auto bad = save;
		bad[at] ^= uint8_t(1u << (at % 8));
		save_flips.push_back({ "save file, bit " + std::to_string(at % 8) + " of byte " + std::to_string(at), bad });
	}
	expect_refused_whole(save_flips, true);
}

// A small file whose section is a genuine frame of 256 MiB of zeros: the section is followed
// while it is decompressed, and refused once its empty records pass the limit, long before all of
// it is produced. The reader never asks for more than a few chunks of room.
TEST_F(refused_files, a_small_file_stating_256_mib_of_zeros_is_refused_within_a_few_chunks) {
	constexpr uint32_t stated = 1u << 28;
	auto const frame = stream_test::zero_frame(stated);
	ASSERT_LT(frame.size(), 64u * 1024u);
	ASSERT_EQ(ZSTD_getFrameContentSize(frame.data(), frame.size()), stated);
	ASSERT_GE(sys::frame_output_bound(frame.data(), frame.size()), stated);
	size_t const bound = 4 * sys::section_chunk_bytes;

	sys::save_header h;
	std::memcpy(h.checksum.data, target->scenario_checksum.data(), 64);
	std::vector<uint8_t> save(4 + 120);
	uint32_t const header_length = 120;
	std::memcpy(save.data(), &header_length, 4);
	std::memcpy(save.data() + 4, &h, sizeof(h));
	auto const section = stream_test::section_around(frame, stated);
	save.insert(save.end(), section.begin(), section.end());

	std::vector<uint8_t> scen(4 + 80 + 4);
	uint32_t const scen_header_length = 80;
	std::memcpy(scen.data(), &scen_header_length, 4);
	sys::scenario_header sh;
	std::memcpy(scen.data() + 4, &sh, sizeof(sh));
	scen.insert(scen.end(), section.begin(), section.end());
	scen.insert(scen.end(), section.begin(), section.end());

	for(auto const& [what, bytes, is_save] : { std::tuple{ "save", save, true }, std::tuple{ "scenario", scen, false } }) {
		auto const before = state_test::image_of(*target);
		sys::reset_largest_section_room();
		bool const read = is_save ? sys::read_save_file(*target, bytes.data(), bytes.size(), "z.bin", *scratch)
								  : sys::read_scenario_file(*target, bytes.data(), bytes.size(), "z.bin", *scratch);
		EXPECT_FALSE(read) << what;
		EXPECT_TRUE(state_test::image_of(*target) == before) << what;
		EXPECT_LE(sys::largest_section_room(), bound) << what;
		EXPECT_GT(sys::largest_section_room(), 0u) << what; // the frame was decompressed in part
	}
	// The frame itself is sound: read whole without the check, it gives every byte it states.
	sys::byte_reader in(section.data(), section.data() + section.size());
	std::vector<uint8_t> whole;
	ASSERT_TRUE(sys::read_compressed_section(in, whole));
	EXPECT_EQ(whole.size(), stated);
}

} // namespace

namespace {

// One record: [u64 data size][type NUL][object NUL][property NUL], then the first bytes of its data.
std::vector<uint8_t> record_start(char const* type, char const* object, char const* property, uint64_t size,
	std::vector<uint8_t> const& data = {}) {
	std::vector<uint8_t> out(8);
	std::memcpy(out.data(), &size, 8);
	for(std::string_view name : { type, object, property }) {
		out.insert(out.end(), name.begin(), name.end());
		out.push_back(0);
	}
	out.insert(out.end(), data.begin(), data.end());
	return out;
}

std::vector<uint8_t> joined(std::initializer_list<std::vector<uint8_t>> parts) {
	std::vector<uint8_t> out;
	for(auto const& p : parts)
		out.insert(out.end(), p.begin(), p.end());
	return out;
}

// Small files whose sections are genuine frames of 1 GiB: sound members, then one well-formed
// record whose data (zeros) fills the rest, far more than its rows can hold: a column past its
// rows, an array past the columns it states, a pooled list past the lists of its rows (after a
// "$size" of ten rows), the same behind a size record naming ten pops, and records the reader
// passes over. Each is refused within the first chunks, long before the section is produced.
TEST_F(refused_files, a_small_file_stating_one_huge_record_is_refused_within_a_few_chunks) {
	constexpr uint32_t stated = 1u << 30;
	size_t const bound = 4 * sys::section_chunk_bytes;
	auto const members_size = sys::sizeof_save_section(*source).members;
	auto members = save_section(*source);
	members.resize(size_t(members_size));

	std::vector<uint8_t> const ten_pops = record_start("uint32_t", "pop", "$size", 4, { 10, 0, 0, 0 });
	std::vector<uint8_t> const ten_provinces = record_start("uint32_t", "province", "$size", 4, { 10, 0, 0, 0 });
	// The data size of a record that starts `at` bytes into the section with a header of `header`
	// bytes and runs to its end.
	auto const rest = [&](size_t at, size_t header) { return uint64_t(stated) - at - header; };
	struct case_t {
		char const* what;
		std::vector<uint8_t> records;
	};
	std::vector<case_t> cases;
	{
		auto const column = record_start("float", "pop", "size", 0);
		cases.push_back({ "column past the capacity's rows",
			record_start("float", "pop", "size", rest(members.size(), column.size())) });
	}
	{
		std::vector<uint8_t> const start = { 'f', 'l', 'o', 'a', 't', 0, 3, 0 }; // three columns
		auto const header = record_start("$array", "pop", "demographics", 0).size();
		cases.push_back({ "array past its columns of ten rows",
			joined({ ten_pops,
				record_start("$array", "pop", "demographics", rest(members.size() + ten_pops.size(), header), start) }) });
	}
	{
		std::string const element = "sys::dated_modifier";
		std::vector<uint8_t> start(element.begin(), element.end());
		start.push_back(0);
		auto const header = record_start("stable_mk_2_tag", "province", "current_modifiers", 0).size();
		cases.push_back({ "pooled list past the empty lists of ten rows",
			joined({ ten_provinces, record_start("stable_mk_2_tag", "province", "current_modifiers",
										rest(members.size() + ten_provinces.size(), header), start) }) });
	}

	// Records the reader passes over (an unknown property, a stored form it does not read, an
	// unknown kind): held to the passed-over budget, not to the section's size, and so refused as
	// the header arrives.
	{
		auto const later = record_start("float", "pop", "later", 0);
		cases.push_back({ "an unknown property of ten pops",
			joined({ ten_pops, record_start("float", "pop", "later", rest(members.size() + ten_pops.size(), later.size())) }) });
		auto const unread = record_start("std::string", "pop", "size", 0);
		cases.push_back({ "a stored form the reader does not read",
			joined({ ten_pops, record_start("std::string", "pop", "size", rest(members.size() + ten_pops.size(), unread.size())) }) });
		auto const unknown = record_start("float", "later_kind", "a", 0);
		cases.push_back({ "a kind the reader does not know",
			record_start("float", "later_kind", "a", rest(members.size(), unknown.size())) });
	}

	for(auto const& t : cases) {
		auto const frame = stream_test::zero_frame(stated, joined({ members, t.records }));
		ASSERT_LT(frame.size(), 256u * 1024u) << t.what;
		auto const section = stream_test::section_around(frame, stated);
		sys::save_header h;
		std::memcpy(h.checksum.data, target->scenario_checksum.data(), 64);
		std::vector<uint8_t> save(4 + 120);
		uint32_t const header_length = 120;
		std::memcpy(save.data(), &header_length, 4);
		std::memcpy(save.data() + 4, &h, sizeof(h));
		save.insert(save.end(), section.begin(), section.end());

		auto const before = state_test::image_of(*target);
		sys::reset_largest_section_room();
		EXPECT_FALSE(sys::read_save_file(*target, save.data(), save.size(), "huge.bin", *scratch)) << t.what;
		EXPECT_TRUE(state_test::image_of(*target) == before) << t.what;
		EXPECT_LE(sys::largest_section_room(), bound) << t.what;
		EXPECT_GT(sys::largest_section_room(), 0u) << t.what;
	}
}

// A save of a later version: records the reader does not know (another column and an array over
// the pops, a column stored in another form, a kind of its own) are passed over, and the save
// loads the same game as one without them.
TEST_F(refused_files, a_save_with_records_of_a_later_version_loads_the_same_game) {
	sys::checksum_key loaded;
	std::memcpy(loaded.data, target->scenario_checksum.data(), 64);
	auto const save = save_section(*source);
	uint32_t const pops = source->container.pop_size();
	ASSERT_GT(pops, 0u);
	auto const later = joined({ save,
		record_start("double", "pop", "later", uint64_t(pops) * 8, std::vector<uint8_t>(size_t(pops) * 8, 7)),
		record_start("$array", "pop", "later_shares", 8 + uint64_t(pops) * 100 * 4,
			joined({ { 'f', 'l', 'o', 'a', 't', 0, 100, 0 }, std::vector<uint8_t>(size_t(pops) * 100 * 4, 1) })),
		record_start("std::string", "pop", "size", uint64_t(pops) * 24, std::vector<uint8_t>(size_t(pops) * 24, 2)),
		record_start("uint32_t", "later_kind", "$size", 4, { 200, 0, 0, 0 }),
		record_start("float", "later_kind", "weight", 800, std::vector<uint8_t>(800, 3)) });

	auto const plain = save_file(save, loaded);
	ASSERT_TRUE(sys::read_save_file(*target, plain.data(), plain.size(), "s.bin", *scratch));
	auto const expected = state_test::image_of(*target);
	ASSERT_TRUE(sys::read_scenario_file(*target, loaded_file.data(), loaded_file.size(), "a.bin", *scratch));
	auto const file = save_file(later, loaded);
	ASSERT_TRUE(sys::read_save_file(*target, file.data(), file.size(), "s.bin", *scratch));
	EXPECT_TRUE(state_test::image_of(*target) == expected);
}

// Lists of the members part that their ids bound (a list by crime, by trigger key or by sprite,
// the issues, the canals, the great powers): one entry more than the bound is refused by the reader, and a
// small file whose 1 GiB section states a list of many millions is refused within the first
// chunk, although the section would have room for it.
TEST_F(refused_files, members_lists_past_their_ids_are_refused_within_a_few_chunks) {
	constexpr uint32_t stated = 1u << 30;
	struct case_t {
		char const* what;
		bool save;
		void (*grow)(sys::state& s, size_t n); // gives the list n entries
		size_t over;                           // one entry past what its ids allow (0: the read checks the count exactly)
	};
	case_t const cases[] = {
		{ "crimes", false, [](sys::state& s, size_t n) { s.culture_definitions.crimes.resize(n); }, 257 },
		{ "unit types", false, [](sys::state& s, size_t n) { s.military_definitions.unit_definitions.resize(n); }, 257 },
		{ "party issues", false, [](sys::state& s, size_t n) { s.culture_definitions.party_issues.resize(n); }, 121 },
		{ "national flags", false, [](sys::state& s, size_t n) { s.national_definitions.flag_variable_names.resize(n); }, 0x10001 },
		{ "condition indices", false, [](sys::state& s, size_t n) { s.trigger_data_indices.resize(n); }, 0x10001 },
		{ "value modifiers", false, [](sys::state& s, size_t n) { s.value_modifiers.resize(n); }, 0x10001 },
		{ "sprites", false, [](sys::state& s, size_t n) { s.ui_definitions.gfx.resize(n); }, 0x10001 },
		{ "textures", false, [](sys::state& s, size_t n) { s.ui_definitions.textures.resize(n); }, 0x10001 },
		{ "canals", false, [](sys::state& s, size_t n) { s.province_definitions.canals.resize(n); }, 0x10000 },
		{ "great powers", true, [](sys::state& s, size_t n) { s.great_powers.resize(n); }, 2001 },
		// One bit per global flag name: the save's count must be that of the names.
		{ "global flags", true, [](sys::state& s, size_t n) {
			s.national_definitions.global_flag_variable_names.resize(n);
			s.national_definitions.global_flag_variables.resize(n);
		}, 0 },
	};
	size_t const bound = 4 * sys::section_chunk_bytes;
	for(auto const& t : cases) {
		auto const members_of = [&](sys::state& s) {
			uint64_t members = 0;
			auto bytes = t.save ? save_section(s) : scenario_section(s, members);
			bytes.resize(size_t(t.save ? sys::sizeof_save_section(s).members : members));
			return bytes;
		};
		// The reader takes the list at its bound and refuses it one entry past, read from a section
		// a writer made.
		for(size_t n : { t.over - 1, t.over }) {
			if(t.over == 0)
				break;
			t.grow(*source, n);
			auto alike = sys::make_state(); // the source's shape and definitions
			fill_world(*alike, 6, 30, "mod/b");
			uint64_t members = 0;
			auto const section = t.save ? save_section(*source) : scenario_section(*source, members);
			auto const read = t.save ? sys::read_save_section(section.data(), section.data() + section.size(), *alike)
									 : sys::read_scenario_section(section.data(), section.data() + section.size(), *alike);
			EXPECT_EQ(read, n < t.over) << t.what << " of " << n;
		}
		// Where the list's count lies: the first byte that changes when it gains an entry.
		t.grow(*source, 0);
		auto const without = members_of(*source);
		t.grow(*source, 1);
		auto const with = members_of(*source);
		size_t at = 0;
		while(at < without.size() && without[at] == with[at])
			++at;
		ASSERT_LT(at + 4, without.size()) << t.what;
		std::vector<uint8_t> prefix(with.begin(), with.begin() + long(at));
		uint32_t const count = 4'000'000; // items of 1 to 160 bytes: within the section's size
		prefix.insert(prefix.end(), reinterpret_cast<uint8_t const*>(&count), reinterpret_cast<uint8_t const*>(&count) + 4);
		t.grow(*source, 0);

		auto const section = stream_test::section_around(stream_test::zero_frame(stated, prefix), stated);
		std::vector<uint8_t> file;
		if(t.save) {
			sys::save_header h;
			std::memcpy(h.checksum.data, target->scenario_checksum.data(), 64);
			file.resize(4 + 120);
			uint32_t const header_length = 120;
			std::memcpy(file.data(), &header_length, 4);
			std::memcpy(file.data() + 4, &h, sizeof(h));
		} else {
			file.resize(4 + 80 + 4);
			uint32_t const header_length = 80;
			std::memcpy(file.data(), &header_length, 4);
			sys::scenario_header sh;
			std::memcpy(file.data() + 4, &sh, sizeof(sh));
			file.insert(file.end(), section.begin(), section.end());
		}
		file.insert(file.end(), section.begin(), section.end());
		auto const before = state_test::image_of(*target);
		sys::reset_largest_section_room();
		bool const read = t.save ? sys::read_save_file(*target, file.data(), file.size(), "l.bin", *scratch)
								 : sys::read_scenario_file(*target, file.data(), file.size(), "l.bin", *scratch);
		EXPECT_FALSE(read) << t.what;
		EXPECT_TRUE(state_test::image_of(*target) == before) << t.what;
		EXPECT_LE(sys::largest_section_room(), bound) << t.what;
		EXPECT_GT(sys::largest_section_room(), 0u) << t.what;
	}
}

// A small file whose 1 GiB save section is sound members and then one small record the reader
// reads, given over and over: refused at its second copy, before the section is produced.
TEST_F(refused_files, a_small_file_repeating_one_record_is_refused_within_a_few_chunks) {
	auto members = save_section(*source);
	members.resize(size_t(sys::sizeof_save_section(*source).members));
	auto const one = record_start("uint32_t", "regiment", "$size", 4, { 10, 0, 0, 0 });
	std::vector<uint8_t> fill;
	while(fill.size() + one.size() <= (size_t(1) << 20))
		fill.insert(fill.end(), one.begin(), one.end());
	uint32_t const stated = uint32_t(members.size() + ((uint64_t(1) << 30) - members.size()) / one.size() * one.size());
	auto const frame = stream_test::zero_frame(stated, members, fill);
	ASSERT_LT(frame.size(), 256u * 1024u);
	auto const section = stream_test::section_around(frame, stated);
	sys::save_header h;
	std::memcpy(h.checksum.data, target->scenario_checksum.data(), 64);
	std::vector<uint8_t> save(4 + 120);
	uint32_t const header_length = 120;
	std::memcpy(save.data(), &header_length, 4);
	std::memcpy(save.data() + 4, &h, sizeof(h));
	save.insert(save.end(), section.begin(), section.end());

	auto const before = state_test::image_of(*target);
	sys::reset_largest_section_room();
	EXPECT_FALSE(sys::read_save_file(*target, save.data(), save.size(), "r.bin", *scratch));
	EXPECT_TRUE(state_test::image_of(*target) == before);
	EXPECT_LE(sys::largest_section_room(), 4 * sys::section_chunk_bytes);
	EXPECT_GT(sys::largest_section_room(), 0u);
}

} // namespace

} // namespace refused_files_integration_test
