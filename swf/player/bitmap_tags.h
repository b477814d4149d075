// The bitmap tags (lossless, the JPEG tags without a decoder, the native image tag 200), zlib inflation of
// their data, and the host's hook that replaces an exported bitmap by an engine texture.
#ifndef SWF_PLAYER_BITMAP_TAGS_H
#define SWF_PLAYER_BITMAP_TAGS_H

namespace zaz
{
namespace video
{
class ITexture;
}
} // namespace zaz

namespace swf
{
class bitmap_character_def;
class membuf;
class movie_definition_sub;
class rt_string;
class stream;

//! Gives the engine texture named like an exported bitmap, or null to keep the bitmap's own pixels.
typedef zaz::video::ITexture* (*texture_loader_callback)(const char* export_name, int width, int height);

//! Installs the hook (null removes it).
void register_texture_loader_callback(texture_loader_callback callback);
//! The installed hook, or null.
texture_loader_callback get_texture_loader_callback();
//! Asks the hook for a texture named like the bitmap and hands one it gives to the bitmap's texture object.
void substitute_bitmap_character(const rt_string& name, bitmap_character_def* definition, movie_definition_sub* movie);

//! Inflates one zlib stream that starts at the stream's position and ends the open tag into out, at most
//! size bytes, reading the tag in blocks. out grows with the output, so a size the data cannot fill costs
//! nothing, and a size more than zlib's best ratio of the tag's bytes left is refused (0) at once. Stops
//! at the stream's end, at a zlib error, at size bytes or when the tag's bytes run out. The bytes made.
int inflate_wrapper(stream* in, membuf* out, int size);

void define_bits_jpeg_loader(stream* in, int tag, movie_definition_sub* movie);
void define_bits_jpeg2_loader(stream* in, int tag, movie_definition_sub* movie);
void define_bits_jpeg3_loader(stream* in, int tag, movie_definition_sub* movie);
void jpeg_tables_loader(stream* in, int tag, movie_definition_sub* movie);
void define_bits_lossless_2_loader(stream* in, int tag, movie_definition_sub* movie);
void define_native_image_loader(stream* in, int tag, movie_definition_sub* movie);
} // namespace swf

#endif
