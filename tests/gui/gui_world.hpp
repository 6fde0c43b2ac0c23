// A game state holding the fixture world's sprite and GUI definitions (read from mini_world's
// interface folder), the index of definitions by name and the interface's roots, for the element
// framework's tests. Elements that record what is done to them.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/interface/interface_records.hpp"
#include "core/make_state.hpp"
#include "core/state.hpp"
#include "gui/elements/default_factory.hpp"
#include "gui/framework/container.hpp"
#include "gui/framework/factory.hpp"
#include "gui/frame/roots.hpp"
#include "gui/framework/interface_state.hpp"
#include "parsing/context/building_context.hpp"
#include "parsing/interface/gfx_files.hpp"
#include "parsing/interface/gui_files.hpp"
#include "tests/support/temp_dir.hpp"

namespace gui_test {

struct gui_world {
	std::unique_ptr<sys::state> state = sys::make_state();
	parsers::error_handler err{"fixture"};

	explicit gui_world(int16_t screen_width = 800, int16_t screen_height = 600) {
		parsers::state_text_keys keys(*state);
		parsers::building_gfx_context context(keys, state->ui_definitions);
		auto const folder = test_support::data_path("mini_world/interface");
		// The fixture's sprites, then the program's own (the fixture's lists draw its scroll bars).
		auto const* assets = std::getenv("BRAMO_ASSETS_DIR");
		std::vector<std::filesystem::path> const sprite_files{folder / "mini.gfx", folder / "tree.gfx",
			std::filesystem::path(assets ? assets : "") / "interface" / "bramo.gfx"};
		for(auto const& file : sprite_files) {
			auto const text = test_support::read_file(file);
			EXPECT_FALSE(text.empty()) << file;
			parsers::token_generator gen(text);
			parsers::parse_gfx_file(gen, err, context);
		}
		for(auto name : {"mini.gui", "tree.gui", "ui_kinds.gui"}) {
			auto const text = test_support::read_file(folder / name);
			parsers::token_generator gen(text);
			parsers::parse_gui_file(gen, err, context);
		}
		EXPECT_TRUE(err.errors().empty()) << err.errors();
		ui::fill_definitions_by_name(*state);
		ui::install_default_factory(*state);
		ui::make_interface_roots(*state);
		state->ui_data.root->base_data.size_x = screen_width;
		state->ui_data.root->base_data.size_y = screen_height;
	}
	sys::state& s() { return *state; }
	std::string_view name_of(ui::element const& e) const { return state->to_string_view(dcon::text_key(e.base_data.name)); }
	std::vector<std::string> child_names(ui::element& e) const {
		std::vector<std::string> r;
		for(int32_t i = 0; auto* c = e.child_at(i); ++i)
			r.emplace_back(name_of(*c));
		return r;
	}
	// The definition id of the first record with that name, top level or not.
	ui::element_definition_id any_definition(std::string_view name) const {
		auto const& gui = state->ui_definitions.gui;
		for(size_t i = 0; i < gui.size(); ++i)
			if(state->to_string_view(dcon::text_key(gui[i].name)) == name)
				return ui::element_definition_id(uint16_t(i + 1));
		return {};
	}
	// A definition appended to the state's records.
	ui::element_definition_id add_definition(ui::element_definition const& d) {
		state->ui_definitions.gui.push_back(d);
		return ui::element_definition_id(uint16_t(state->ui_definitions.gui.size()));
	}
};

// An element with a box that records the calls it receives, in order, into a shared log.
struct probe_element : ui::element {
	std::vector<std::string>* log = nullptr;
	std::string tag;
	ui::message_result key_answer = ui::message_result::unseen;
	ui::message_result broadcast_answer = ui::message_result::unseen;
	ui::message_result mouse_answer = ui::message_result::consumed;

	probe_element(std::vector<std::string>* l, std::string t, int16_t w = 10, int16_t h = 10) : log(l), tag(std::move(t)) {
		base_data.size_x = w;
		base_data.size_y = h;
	}
	void note(std::string what) {
		if(log)
			log->push_back(tag + ":" + what);
	}
	ui::message_result test_mouse(sys::state&, int32_t, int32_t, ui::mouse_probe) override { return mouse_answer; }
	ui::message_result on_key_down(sys::state&, sys::virtual_key, sys::key_modifiers) override {
		note("key");
		return key_answer;
	}
	ui::message_result on_broadcast(sys::state&, ui::typed_payload&) override {
		note("broadcast");
		return broadcast_answer;
	}
	void on_update(sys::state&) override { note("update"); }
	void render(sys::state&, int32_t x, int32_t y) override { note("render@" + std::to_string(x) + "," + std::to_string(y)); }
	void on_reset_text(sys::state&) override { note("reset"); }
	void on_show(sys::state&) override { note("show"); }
	void on_hide(sys::state&) override { note("hide"); }
};

// A container that records its own calls the same way.
struct probe_container : ui::container {
	std::vector<std::string>* log = nullptr;
	std::string tag;
	ui::message_result key_answer = ui::message_result::unseen;
	probe_container(std::vector<std::string>* l, std::string t, int16_t w = 100, int16_t h = 100) : log(l), tag(std::move(t)) {
		base_data.size_x = w;
		base_data.size_y = h;
	}
	void note(std::string what) {
		if(log)
			log->push_back(tag + ":" + what);
	}
	ui::message_result on_key_down(sys::state&, sys::virtual_key, sys::key_modifiers) override {
		note("key");
		return key_answer;
	}
	ui::message_result on_broadcast(sys::state&, ui::typed_payload&) override {
		note("broadcast");
		return ui::message_result::unseen;
	}
	void on_update(sys::state&) override { note("update"); }
	void render(sys::state&, int32_t x, int32_t y) override { note("render@" + std::to_string(x) + "," + std::to_string(y)); }
	void on_reset_text(sys::state&) override { note("reset"); }
};

} // namespace gui_test
