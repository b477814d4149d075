// IDrawable: something the frame loop draws in the 3D pass, the 2D pass or the HUD list.
#ifndef GAME_CORE_I_DRAWABLE_H
#define GAME_CORE_I_DRAWABLE_H

class IDrawable
{
public:
	virtual ~IDrawable() = default;
	//! The 3D pass.
	virtual void draw() const = 0;
	//! The 2D pass; nothing by default.
	virtual void Draw2D() const {}
	//! Smaller layers are drawn first in the HUD list.
	virtual int getDrawingLayer() const = 0;

	//! Orders a before b when a's layer is smaller.
	static bool comp(const IDrawable* a, const IDrawable* b) { return a->getDrawingLayer() < b->getDrawingLayer(); }
};

#endif
