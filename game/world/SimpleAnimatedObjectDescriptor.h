// SimpleAnimatedObjectDescriptor: one animated object of a descriptor table (model, animation, texture, name).
#ifndef GAME_WORLD_SIMPLE_ANIMATED_OBJECT_DESCRIPTOR_H
#define GAME_WORLD_SIMPLE_ANIMATED_OBJECT_DESCRIPTOR_H

#include <string>

struct SimpleAnimatedObjectDescriptor
{
	std::string animFileName; // animation file of the model
	std::string extraInfo1;   // equipment libraries: the item's texture file
	std::string meshFileName; // model file
	std::string name;         // the key other tables refer to
	int order = 0;
};

#endif
