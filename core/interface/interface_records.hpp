// The records beside the simulated world in one allocation: the interface's definitions and state,
// the settings, the content roots, the network, the map's view, the renderer, fonts, the mouse, the
// game loop's clock and the chat lines. The state reaches each through a reference.
#pragma once

#include <array>
#include <atomic>
#include <mutex>
#include <vector>

#include "core/command_overflow.hpp"
#include "core/interface/interface_members.hpp"
#include "core/interface/ui_definitions.hpp"
#include "core/map_state.hpp"
#include "core/network/network_state.hpp"
#include "core/owned.hpp"
#include "core/settings/user_settings.hpp"
#include "core/threads.hpp"
#include "platform/file_system.hpp"

// The sound set (graphics/sound.hpp), made by the windowed start.
namespace sound {
struct sound_set;
}

namespace sys {

struct interface_records {
	ui::definitions ui_definitions;
	sys::user_settings user_settings;
	fs::file_system file_roots;
	network::network_state network_data;
	map::map_state map_view;
	ui::state ui_data;
	text::font_collection font_collection;
	ogl::renderer_data gl_data;
	sys::mouse_state mouse_state;
	sys::loop_times loop_times;
	std::array<ui::chat_message, ui::chat_ring_size> chat_messages;
	sys::owned<sound::sound_set> sound_set;
	sys::thread_records threads;
	sys::window_size window_size;
	sys::command_overflow command_overflow;
};

} // namespace sys
