// Sound files (.sfx): only checked for known happening names; nothing is stored.
#pragma once
#include "parsing/text/error_handler.hpp"
#include "parsing/interface/gfx_context.hpp"
#include "parsing/text/lexer.hpp"

namespace parsers {

// Each top-level group must name a known happening; its block is skipped. Anything else is reported.
void parse_sfx_file(token_generator& gen, error_handler& err, building_gfx_context& context);

} // namespace parsers
