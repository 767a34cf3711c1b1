/*
 * Plain record that GameManager::SaveData fills by position and turns into JSON through the
 * Boost.Describe listing. A moved member must move in the struct, the listing and that initialiser
 * alike, or neighbouring ints swap without a compile error.
 */
#pragma once
// One level's statistics, sent as game-session information; member order is the wire order.

#include <boost/describe.hpp>

struct DataBD {
    int NivelMaximoSesion = 0;
    int TiempoJuegoEfectivo = 0;
    int OrdenesCorrectasNivel = 0;
    int OrdenesCorrectasSesion = 0;
    int OrdenesIncorrectasNivel = 0;
    int OrdenesIncorrectasSesion = 0;
    int EstrellasNivel = 0;
    int Score = 0;
    int TiempoInvertidoNivel = 0;
    int HighScore = 0;
    bool BackToMenu = false;
};
BOOST_DESCRIBE_STRUCT(DataBD, (),
                      (NivelMaximoSesion, TiempoJuegoEfectivo, OrdenesCorrectasNivel, OrdenesCorrectasSesion,
                       OrdenesIncorrectasNivel, OrdenesIncorrectasSesion, EstrellasNivel, Score, TiempoInvertidoNivel,
                       HighScore, BackToMenu))
