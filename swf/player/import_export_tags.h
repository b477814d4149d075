// ExportAssets and ImportAssets: publishing definitions under symbol names and using another movie's.
#ifndef SWF_PLAYER_IMPORT_EXPORT_TAGS_H
#define SWF_PLAYER_IMPORT_EXPORT_TAGS_H

namespace swf
{
class movie_definition_sub;
class stream;

//! Tag 56: count, then (id, symbol name) records; a bitmap exported while the texture hook is installed
//! may be re-textured by the host.
void export_loader(stream* in, int tag, movie_definition_sub* movie);
//! Tag 57: source URL, count, then (id, symbol name) records, resolved at once through the player.
void import_loader(stream* in, int tag, movie_definition_sub* movie);
} // namespace swf

#endif
