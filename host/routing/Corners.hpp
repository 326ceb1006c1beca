// Corners of routing paths: the record with which the routing preferences and the commands name
// the corner a control point gets.
#pragma once

#include <string>

// A corner as the routing preferences and the corner checks name it. Corner codes: -1 no
// corner, 0 a bend (by ratio to the stock's diameter when byRatio is set, else by radius), 1 a
// miter, 4 a bend whose radius a bend radius table gives (bendTableName); a command asking
// whether another corner fits sends -2.
struct ROUTE_corner_pref_s {
    int corner = -1;
    bool byRatio = false;
    double ratio = 0.0;
    double radius = 0.0;
    std::string bendTableName;
};
