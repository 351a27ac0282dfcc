#pragma once
// protobuf reports a few parse problems (invalid UTF-8) through its own handler, which prints
// to stderr. Every reader of records explains a refusal itself, in one line, so protobuf's own
// report is kept as a debug line. Installed once per process; any serializer may call it.

namespace netcord {

void QuietProtobufLog();

}  // namespace netcord
