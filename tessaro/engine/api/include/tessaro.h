/* The engine's top interface in one include: context, HRTF handles, listener, sources, beds,
 * room, stream format, converter and WAV files. */
#ifndef TESSARO_H
#define TESSARO_H

#include "tessaro_bed.h"
#include "tessaro_context.h"
#include "tessaro_converter.h"
#include "tessaro_format.h"
#include "tessaro_hrtf.h"
#include "tessaro_listener.h"
#include "tessaro_room.h"
#include "tessaro_source.h"
#include "tessaro_wav.h"

#endif
