// Seeds of the mesh file fuzz target: a mesh XML document with a material and a triangle, and an OBJ
// file with texture coordinates, normals, a group and a quad, and a text STL facet.
#include "FuzzSeeds.h"

namespace
{
FuzzSeed text(const char* name, const std::string& body)
{
	return {name, std::vector<uint8_t>(body.begin(), body.end())};
}
} // namespace

std::vector<FuzzSeed> fuzzSeeds()
{
	return {
	    text("triangle.xml", "<?xml version=\"1.0\"?>\n<mesh><buffer>"
	                         "<material><color name=\"Diffuse\" value=\"ff102030\"/></material>"
	                         "<vertices type=\"standard\" vertexCount=\"3\">\n"
	                         "1 2 3 0 0 1 ff102030 0 0\n4 5 6 0 0 1 FF405060 1 0\n7 8 9 0 0 1 ff708090 0 1\n"
	                         "</vertices><indices indexCount=\"3\">0 1 2</indices></buffer></mesh>\n"),
	    text("quad.obj", "# a quad\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
	                     "vn 0 0 1\ng front\nusemtl none\nf 1/1/1 2/2/1 3/3/1 4/4/1\nf -4 -3 -2\n"),
	    text("facet.stl", "solid s\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1.5e1 0\n"
	                      "endloop\nendfacet\nendsolid s\n"),
	};
}
