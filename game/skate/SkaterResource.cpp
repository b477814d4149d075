// SkaterResource: the table of playable characters: name, model file and save file of each character id.
#include "skate/SkaterResource.h"

SkaterResource s_skaterResource[SkaterResource::MAX_SKATERS] = {
	{"tatooguy", "CHAR_TATOOGUY.bdae", "tatooguy.sav"},
	{"rockgirl", "CHAR_ROCKGIRL.bdae", "rockgirl.sav"},
	{"emo", "CHAR_EMO.bdae", "emo.sav"},
	{"punk", "CHAR_PUNK.bdae", "punk.sav"},
	{"misty", "CHAR_MISTY.bdae", "misty.sav"},
	{"rasta", "CHAR_RASTA.bdae", "rasta.sav"},
	{"genboy", "CHAR_GENGUY.bdae", "genboy.sav"},
	{"gengirl", "CHAR_GENGIRL.bdae", "gengirl.sav"},
};

SkaterResource* GetSkaterResource(unsigned id)
{
	return id < SkaterResource::MAX_SKATERS ? &s_skaterResource[id] : nullptr;
}
