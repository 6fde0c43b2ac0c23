// Sprite files (.gfx): sprite blocks, unit model actors, and registration of sprites, textures and actors.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "parsing/text/error_handler.hpp"
#include "parsing/interface/gfx_context.hpp"
#include "parsing/text/lexer.hpp"
#include "core/interface/ui_definitions.hpp"

namespace parsers {

// One sprite block as read, before registration.
struct gfx_object {
	int32_t single_size = 0;
	bool has_single_size = false;
	int32_t size_x = 0;
	int32_t size_y = 0;
	bool has_size_pair = false;
	int32_t border_x = 0;
	int32_t border_y = 0;
	bool has_border_size = false;
	std::string_view name;
	std::string_view texture_file_1;
	int32_t texture_file_1_line = 0;
	std::string_view texture_file_2;
	int32_t texture_file_2_line = 0;
	int32_t frames = 1;
	bool horizontal = true;
	bool always_transparent = false;
	bool flip_v = false;
	bool click_sound = false;
	bool transparency_check = false;
};

// One "emfxactortype" block as read.
struct emfx_actor {
	std::string name;
	std::string actorfile;
	std::string idle;
	std::string attack;
	std::string move;
	float scale = 0.0f;
};

struct registered_gfx_object {
	ui::gfx_object* object = nullptr; // null when the sprite could not be stored
	bool horizontal = true;
};

// Reads a whole .gfx file.
void parse_gfx_file(token_generator& gen, error_handler& err, building_gfx_context& context);
// The body of a "spritetypes" group.
void parse_gfx_sprite_types(token_generator& gen, error_handler& err, building_gfx_context& context);
// One sprite block.
[[nodiscard]] gfx_object parse_gfx_object(token_generator& gen, error_handler& err, building_gfx_context& context);
// The body of an "objecttypes" group: only unit model actors are kept.
void parse_gfx_object_types(token_generator& gen, error_handler& err, building_gfx_context& context);
[[nodiscard]] emfx_actor parse_gfx_emfx_actor(token_generator& gen, error_handler& err, building_gfx_context& context);

// Appends the sprite and maps its name to the new id (replacing an older one). A full sprite
// vector or an unusable texture path is reported; line is that of the sprite's key.
[[nodiscard]] registered_gfx_object register_gfx_object(gfx_object const& obj, building_gfx_context& context, error_handler& err,
	int32_t line);
// The texture id of a path (doubled backslashes collapsed), added when new. A path that would leave
// the content roots (absolute, or with a ".." part) or a full texture vector is reported and gives 0.
[[nodiscard]] dcon::texture_id find_or_add_texture(std::string_view path, building_gfx_context& context, error_handler& err,
	int32_t line);
void make_emfx_actor(building_gfx_context& context, emfx_actor const& actor, error_handler& err, int32_t line);

// A relative path that stays below the folder it is joined to: not empty is not required, but no
// leading separator, no drive letter and no ".." component (either separator).
[[nodiscard]] bool is_contained_relative_path(std::string_view path) noexcept;

// Copy with A to Z lower-cased; every other byte unchanged.
std::string lowercase(std::string_view text);

} // namespace parsers
