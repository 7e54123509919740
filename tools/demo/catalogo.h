#pragma once
// The demo chain's catalogue, stores, people and suppliers. Every store carries the same
// catalogue; prices, stock, sales and arrivals differ per store (construtordemo.cpp).
//
// Codes: a family's regular product has a code from 1000000 to 4999999 and is its
// Codigo_Referencia; its member in promotion table T0000 (T = 5..9) has the code
// T * 1000000 + (regular code % 1000000), so the six digits after the first say which
// family a code belongs to.
#include <cstring>

namespace demo {

// The user the demo session logs in as; the support database grants it every right.
inline constexpr const char *UsuarioDemo = "DEMO";

// Other people who calculated products before, and who hold some of the rights.
inline constexpr const char *Usuarios[] = {"DEMO", "ANA", "JOSE", "CARLA", "MARCOS"};

struct Loja {
    const char *chave;   // key in dbconfig.ini
    const char *arquivo; // database file in the demo folder
    bool matriz;         // head store: built from the template with the stored procedure
    double fatorPreco;   // price level against the head store
    int pedidosPorAno;   // sales orders generated for the last year
};

// In the order of the keys of dbconfig.ini.
inline constexpr Loja Lojas[] = {
    {"DUNMIR",     "dunmir.fdb",     true,  1.00, 700},
    {"BERVINA",    "bervina.fdb",    false, 0.98, 420},
    {"LUCENTRA",   "lucentra.fdb",   false, 0.99, 380},
    {"FERVANTO",   "fervanto.fdb",   false, 1.03, 450},
    {"MIRTO",      "mirto.fdb",      false, 1.04, 300},
    {"VANTORIX",   "vantorix.fdb",   false, 1.05, 260},
    {"PXM-1",      "pxm-1.fdb",      false, 1.05, 220},
    {"KALVERIN",   "kalverin.fdb",   false, 1.02, 400},
    {"PX-BERVINA", "px-bervina.fdb", false, 1.01, 240},
    {"PX-ARDEN",   "px-arden.fdb",   false, 1.06, 200},
    {"PXN-1",      "pxn-1.fdb",      false, 1.00, 210},
    {"GALDRINO",   "galdrino.fdb",   false, 1.02, 330},
    {"TARMELO",    "tarmelo.fdb",    false, 0.97, 310},
};

// Bike stores price their counter prices higher.
inline bool lojaBike(const char *chave)
{
    return std::strcmp(chave, "VANTORIX") == 0 || std::strcmp(chave, "PXM-1") == 0
           || std::strcmp(chave, "PX-ARDEN") == 0;
}

struct Fabricante { int id; const char *nome; };
inline constexpr Fabricante Fabricantes[] = {
    {1, "VELTRAX"}, {2, "MORKAN"}, {3, "SIRADO"}, {4, "TORVEX"}, {5, "NAPLIN"},
    {6, "BRASCORE"}, {7, "QUIRINO"}, {8, "ARDELLA"}, {9, "POLIMAR"},
};

struct Fornecedor { int id; const char *nome; };
inline constexpr Fornecedor Fornecedores[] = {
    {101, "DISTRIBUIDORA ALVORADA LTDA"},
    {102, "MOTOPECAS SERTAO S/A"},
    {103, "CICLO NORTE COMERCIO DE BICICLETAS"},
    {104, "IMPORTADORA PORTO SECO LTDA"},
    {105, "LUBRIFICANTES CERRADO LTDA"},
};

struct Classe { int id; const char *nome; };
inline constexpr Classe Classes[] = {
    {210, "FREIOS"}, {220, "TRANSMISSAO"}, {230, "PNEUS"}, {231, "CAMARAS DE AR"},
    {240, "LUBRIFICANTES"}, {250, "TINTAS"}, {260, "CABOS"}, {300, "BICICLETA"},
    {310, "KIT MONTAGEM"}, {400, "ELETRONICOS"}, {410, "VESTUARIO"}, {420, "ACESSORIOS"},
    {430, "CAPACETES"}, {500, "FERRAMENTAS"},
    {1016, "BICICLETA USADA"}, // the class the worksheet treats as a used bicycle
};

struct Cor { int id; const char *nome; };
inline constexpr Cor Cores[] = {
    {0, ""}, {1, "PRETO"}, {2, "VERMELHO"}, {3, "AZUL"}, {4, "PRATA"}, {5, "BRANCO"},
};

// Master data of each family's regular product (its members repeat it).
// filo: M moto, B bike, O other. origem 1 = imported.
struct Familia {
    int codigo;
    const char *nome;
    const char *tipo;
    int cor;
    int fabricante;
    int classe;
    const char *filo;
    const char *unidade;
    const char *ncm;
    const char *cest;
    const char *cstIcms;
    const char *cstPis;
    int origem;
};

inline constexpr Familia Familias[] = {
//   codigo   nome                                   tipo                      cor fab classe filo unid  ncm         cest       icms  pis  origem
    {1010101, "PASTILHA DE FREIO DIANTEIRA",         "CG 160 / FAN 160",       0,  1,  210,  "M", "JG", "87141000", "0100700", "00", "01", 0},
    {1010202, "KIT RELACAO TRANSMISSAO",             "TITAN 150 43/14 1045",   0,  4,  220,  "M", "KIT", "87141000", "0100700", "60", "04", 0},
    {1010303, "PNEU 90/90-18 TRASEIRO",              "SPORT STREET SEM CAMARA",0,  2,  230,  "M", "UN", "40114000", "1600200", "60", "04", 0},
    {1010404, "CAMARA DE AR 18 POLEGADAS",           "90/90-18 E 100/90-18",   0,  2,  231,  "M", "UN", "40139000", "1601000", "60", "04", 0},
    {1010505, "OLEO MOTOR 4T 20W50 MINERAL",         "FRASCO 1 LITRO",         0,  9,  240,  "M", "LT", "27101932", "0600700", "60", "04", 0},
    {1010606, "GRAXA DE LITIO MULTIUSO",             "POTE 500 G",             0,  9,  240,  "O", "UN", "34039900", "0601300", "60", "04", 0},
    {1010707, "TINTA SPRAY ALTA TEMPERATURA",        "350 ML FOSCO",           1,  8,  250,  "O", "UN", "32081010", "2400400", "00", "01", 0},
    {1010808, "CABO DE EMBREAGEM",                   "YBR 125 FACTOR",         0,  4,  260,  "M", "UN", "87141000", "0100700", "00", "01", 0},
    {2020101, "BICICLETA USADA ARO 29 ALUMINIO",     "21 MARCHAS REVISADA",    4,  6, 1016,  "B", "UN", "87120010", "",        "00", "01", 0},
    {2020202, "BICICLETA ARO 26 MTB 18 MARCHAS",     "QUADRO ACO",             2,  6,  300,  "B", "UN", "87120010", "",        "00", "01", 0},
    {2020303, "BICICLETA ELETRICA ARO 26 350W",      "BATERIA LITIO 36V",      5,  7,  300,  "B", "UN", "87116000", "",        "00", "01", 0},
    {2020404, "KIT MONTAGEM GUIDAO BMX",             "ACO CROMADO",            4,  3,  310,  "B", "KIT", "87149990", "",       "00", "01", 0},
    {3030101, "INTERCOMUNICADOR BLUETOOTH CAPACETE", "ALCANCE 800 M PAR",      1,  5,  400,  "O", "PAR", "85176277", "2106400", "00", "01", 1},
    {3030202, "LUVA MOTOCICLISTA COURO",             "TAMANHO G",              1,  3,  410,  "O", "PAR", "42032100", "",       "00", "01", 0},
    {3030303, "CAPACETE FECHADO 58",                 "PRETO BRILHANTE",        1,  3,  430,  "O", "UN", "65061000", "",        "00", "01", 0},
    {4040101, "CARRO MAO CACAMBA 60 L",              "RODA MACICA",            0,  8,  500,  "O", "UN", "87168000", "",        "00", "01", 0},
    {4040202, "RETROVISOR UNIVERSAL PAR",            "ROSCA 10 MM",            1,  1,  420,  "M", "PAR", "87141000", "0100700", "00", "01", 0},
};

// Purchase and commercial data of each family, same order as Familias.
// valorNota: invoice value of one unit; ipi, frete, icms, st: purchase percentages;
// margem: the head store's margin aimed at (%); promocoes: the tables with a member
// ("5" = 50000 ... "9" = 90000); calcAuto: "SIM", "NAO" or none (null in the table);
// calculada: the stores hold earlier calculations; vendas: orders a month, roughly.
struct Comercial {
    int codigo;
    int fornecedor;
    double valorNota;
    double ipi;
    double frete;
    double icms;
    double st;
    double margem;
    const char *promocoes;
    int embalagem;
    const char *calcAuto;
    bool calculada;
    int vendas;
};

inline constexpr Comercial Comerciais[] = {
//   codigo   forn  nota     ipi  frete icms st    margem promocoes emb calcAuto calculada vendas
    {1010101, 101,   18.40,  5.0, 2.5, 12.0, 0.0,  20.0, "56789",  10, "SIM",   true,  14},
    {1010202, 102,   96.50,  0.0, 2.0,  0.0, 9.5,  18.0, "56789",   1, "SIM",   true,   8},
    {1010303, 102,  142.00,  0.0, 1.5,  0.0, 11.0, 15.0, "56",      1, "SIM",   true,   9},
    {1010404, 102,   21.30,  0.0, 1.5,  0.0, 10.0, 22.0, "58",      5, "SIM",   true,  11},
    {1010505, 105,   19.80,  0.0, 3.0,  0.0, 12.5, 16.0, "567",    24, "SIM",   true,  20},
    {1010606, 105,    9.60,  0.0, 3.0,  0.0, 12.5, 25.0, "",       12, "NAO",   true,   4},
    {1010707, 101,   14.20,  5.0, 2.5,  7.0, 0.0,  24.0, "5",      12, "SIM",   true,   5},
    {1010808, 101,   12.40,  0.0, 2.5, 12.0, 0.0,  22.0, "5678",   10, nullptr, true,   7},
    {2020101, 103,  650.00,  0.0, 0.0,  0.0, 0.0,  15.0, "",        1, "NAO",   true,   1},
    {2020202, 103,  520.00,  0.0, 3.0, 12.0, 0.0,  14.0, "579",     1, "SIM",   true,   3},
    {2020303, 103, 3150.00,  0.0, 2.0, 12.0, 0.0,  12.0, "5",       1, "SIM",   true,   1},
    {2020404, 103,   38.00,  0.0, 2.5, 12.0, 0.0,  23.0, "6",       1, "SIM",   true,   2},
    {3030101, 104,  210.00,  0.0, 0.0,  4.0, 0.0,  18.0, "56",      1, "SIM",   true,   2},
    {3030202, 101,   48.00,  0.0, 2.5, 12.0, 0.0,  24.0, "68",      1, "NAO",   true,   3},
    {3030303, 101,  185.00,  0.0, 2.5, 12.0, 0.0,  17.0, "567",     1, "SIM",   true,   4},
    {4040101, 101,  145.00,  5.0, 4.0, 12.0, 0.0,  18.0, "",        1, "NAO",   true,   0},
    {4040202, 101,   22.00,  0.0, 2.5, 12.0, 0.0,  26.0, "5",       2, "SIM",   false,  6},
};

// Dollar rates of the imported family's last purchase (negotiated, calculated, paid,
// recalculated) and how many days before today each was quoted.
struct CotacaoDolar { double taxa; int diasAtras; };
inline constexpr CotacaoDolar CotacoesImportado[4] = {{5.08, 75}, {5.34, 70}, {5.12, 48}, {5.21, 46}};
inline constexpr double DolarEntrada = 5.12;
inline constexpr double DolarEntradaCalculado = 5.34;

// Family flags (n_promocao). Flag 2 of 10 or 20 is a restricted promotion (support
// database), so users without the promotions right cannot change those prices.
struct Flags { int produto; int flag[6]; const char *abc; };
inline constexpr Flags FlagsFamilia[] = {
    {1010101, {3, 5, 0, 0, 0, 0}, "A"},
    {1010202, {0, 20, 0, 0, 0, 0}, "B"},
    {1010505, {2, 10, 0, 1, 0, 0}, "A"},
    {2020202, {7, 0, 1, 0, 0, 0}, "C"},
    {3030303, {0, 0, 0, 0, 0, 2}, ""},
};

// Purchase flags (n_compras).
struct Compras { int produto; const char *flag1; const char *flag2; const char *flag3; const char *observacao; };
inline constexpr Compras ComprasFamilia[] = {
    {1010202, "S", "", "", "COMPRAR SOMENTE COM PEDIDO MINIMO DE 20 KITS"},
    {1010303, "", "X", "", ""},
    {2020303, "S", "S", "", "AGUARDANDO NOVA TABELA DO FORNECEDOR"},
};

// Minimum prices of a family, as a share of the store's own price 1 and price 2
// (0: no second minimum price).
struct PrecoMinimo { int produto; double fracao1; double fracao2; };
inline constexpr PrecoMinimo PrecosMinimos[] = {
    {1010101, 0.85, 0.88},
    {1010303, 0.92, 0.0},
    {3030101, 0.90, 0.90},
};

// Promotion-table memberships (Tabela). lojas: the stores holding the row; empty = all.
struct Membro { int codigo; const char *promocao; const char *lojas; };
inline constexpr Membro Membros[] = {
    {5010101, "50000", ""},
    {7010101, "70000", ""},
    {8010101, "80000", ""},
    {5010202, "50000", ""},
    {6010202, "60000", "DUNMIR;FERVANTO;MIRTO"},
    {5010505, "50000", ""},
    {9010101, "90000", "PXM-1;KALVERIN"}, // saves remove 90000 rows except in PXM-1
    {6010303, "NULO", "FERVANTO"},        // a void row the next save removes
    {5030303, "50000", "DUNMIR;BERVINA"},
    {2020202, "INDICAR", "DUNMIR"},       // as left by a batch run
};

// Quantity tiers of the members of each promotion table (5 = 50000 ... 9 = 90000).
inline constexpr int QuantidadesPromocao[5][4] = {
    {1, 3, 6, 6}, {2, 2, 2, 2}, {1, 2, 4, 8}, {3, 3, 3, 3}, {1, 1, 1, 1},
};

// A store that sells one family below cost (negative margin in its last calculation).
struct Liquidacao { const char *loja; int codigo; double fator; };
inline constexpr Liquidacao Liquidacoes[] = {
    {"TARMELO", 1010303, 0.78},
};

// The family whose 90000 member was never calculated, and the families MIRTO keeps
// with a CAT of 80.
inline constexpr int MembroSemCalculo = 9010202;
inline constexpr int FamiliasCat80Mirto[] = {1010101, 3030202};

// Sales the head store always has, so the footer shows each counting rule: one of 31 and
// one of 366 days ago, a cash sale of a 90000 member, a transfer of a 70000 member.
// pagamento: 1 cash, 2 to 4 instalment plans, 0 for transfers.
struct VendaFixa { int diasAtras; const char *tipo; int codigo; int quantidade; int pagamento; };
inline constexpr VendaFixa VendasFixasMatriz[] = {
    {31, "VENDA", 1010101, 2, 2},
    {366, "VENDA", 1010101, 1, 1},
    {3, "VENDA", 9010101, 1, 1},
    {12, "TRANSFERENCIA", 7010101, 4, 0},
};

// Standard prices besides every x,90 from 0,90 to 999,90.
inline constexpr double PrecosPadraoExtras[] = {4.99, 9.99, 14.99, 19.99, 24.99, 29.99, 39.99, 49.99, 99.99};

} // namespace demo
