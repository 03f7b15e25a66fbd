// How the generation's fuzz targets cut their input: one byte for the type,
// the start time up to the first LF, the task lines up to the first NUL, and
// the protocol as the rest.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "generation/competition_type.h"

namespace wraithen::fuzz {

struct GenerationInput {
  CompetitionType type;
  std::string_view start;
  std::string_view taskText;
  std::string_view protocol;
};

// The input's parts; `size` must not be 0.
inline GenerationInput CutGenerationInput(const std::uint8_t* data, std::size_t size) {
  std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const auto cut = [&rest](char separator) {
    const auto at = rest.find(separator);
    const std::string_view field = rest.substr(0, at);
    rest = at == std::string_view::npos ? std::string_view() : rest.substr(at + 1);
    return field;
  };
  GenerationInput input{data[0] % 2 ? ctTeam : ctIndividual, {}, {}, {}};
  input.start = cut('\n');
  input.taskText = cut('\0');
  input.protocol = rest;
  return input;
}

}  // namespace wraithen::fuzz
