#pragma once
// The demo chain's catalogue, store profiles, people and suppliers. Every store carries the
// same catalogue; prices, stock, sales and arrivals differ per store (construtordemo.cpp).
// Names of makers, suppliers and people are invented.
//
// Codes: a family's regular product has a code from 1000000 to 4999999 and is its
// Codigo_Referencia; its member in promotion table T0000 (T = 5..9) has the code
// T * 1000000 + (regular code % 1000000), so the six digits after the first say which
// family a code belongs to.

namespace demo {

// The user the demo session logs in as; the support database grants it every right.
inline constexpr const char *UsuarioDemo = "DEMO";

// People who calculated products before; JOSE and ANA also hold some of the rights.
inline constexpr const char *Usuarios[] = {"DEMO", "ANA", "JOSE", "CARLA", "MARCOS"};

// The rights of the support database (Propriedade). A right's VALOR names its holders; the
// promotions right carries the restricted promotion codes between ": [" and "],".
struct Direito { int id; const char *nome; const char *valor; };
inline constexpr Direito Direitos[] = {
    {1, "PERMISSAO_CALCULO", "DEMO;ANA;JOSE"},
    {2, "PERMISSAO_CALCULO_50000", "DEMO;JOSE"},
    {3, "PERMISSAO_CALCULO_PROMOCOES", "PROMOCOES: [10;20], USUARIOS: DEMO;JOSE"},
    {4, "PERMISSAO_CALCULO_NEGATIVO", "DEMO"},
};

// How each store sold: price level against the head store (whose margin sets the chain's
// prices), orders of the last year, and the seed of its random data. Its taxes are the
// engine's, by the store registry and its formula.
struct PerfilLoja {
    const char *chave; // key in dbconfig.ini, as in src/stores/lojas.h
    unsigned semente;
    double fatorPreco;
    int pedidosPorAno;
};

inline constexpr PerfilLoja Perfis[] = {
//   chave         semente fator pedidos
    {"DUNMIR",     1101, 1.00, 700},
    {"KALVERIN",   1102, 1.02, 400},
    {"LUCENTRA",   1103, 0.99, 380},
    {"FERVANTO",   1104, 1.03, 450},
    {"BERVINA",    1105, 0.98, 420},
    {"MIRTO",      1106, 1.04, 300},
    {"VANTORIX",   1107, 1.05, 260},
    {"PX-BERVINA", 1108, 1.01, 240},
    {"PX-ARDEN",   1109, 1.06, 200},
    {"PXM-1",      1110, 1.05, 220},
    {"PXN-1",      1111, 1.00, 210},
    {"GALDRINO",   1112, 1.02, 330},
    {"TARMELO",    1113, 0.97, 310},
};

struct Fabricante { int id; const char *nome; };
inline constexpr Fabricante Fabricantes[] = {
    {1, "VELTRAX"}, {2, "MORKAN"}, {3, "SIRADO"}, {4, "TORVEX"}, {5, "NAPLIN"},
    {6, "BRASCORE"}, {7, "QUIRINO"}, {8, "ARDELLA"}, {9, "OLEATRA"},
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
// filo: M moto, B bike, O other. origem 1 = imported. obs and novidades carry accents on
// purpose: the databases hold UTF-8 texts.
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
    const char *obs;
    const char *novidades;
};

inline constexpr Familia Familias[] = {
//   codigo   nome                                   tipo                       cor fab classe filo unid  ncm        cest       icms  pis  origem
    {1010101, "PASTILHA DE FREIO DIANTEIRA",         "MOTOS 150/160 CC",         0, 1,  210, "M", "JG",  "87141000", "0100700", "00", "01", 0,
     "Conferir o lado da pinça antes de trocar.", ""},
    {1010202, "KIT RELACAO TRANSMISSAO",             "150 CC 43/14 ACO 1045",    0, 4,  220, "M", "KIT", "87141000", "0100700", "60", "04", 0,
     "", "Nova embalagem com corrente reforçada."},
    {1010303, "PNEU 90/90-18 TRASEIRO",              "SPORT STREET SEM CAMARA",  0, 2,  230, "M", "UN",  "40114000", "1600200", "60", "04", 0,
     "Produto sujeito a substituição tributária.", ""},
    {1010404, "CAMARA DE AR 18 POLEGADAS",           "90/90-18 E 100/90-18",     0, 2,  231, "M", "UN",  "40139000", "1601000", "60", "04", 0,
     "", ""},
    {1010505, "OLEO MOTOR 4T 20W50 MINERAL",         "FRASCO 1 LITRO",           0, 9,  240, "M", "LT",  "27101932", "0600700", "60", "04", 0,
     "Venda mínima de uma caixa para revenda.", ""},
    {1010606, "GRAXA DE LITIO MULTIUSO",             "POTE 500 G",               0, 9,  240, "O", "UN",  "34039900", "0601300", "60", "04", 0,
     "", ""},
    {1010707, "TINTA SPRAY ALTA TEMPERATURA",        "350 ML FOSCO",             1, 8,  250, "O", "UN",  "32081010", "2400400", "00", "01", 0,
     "", "Também na cor alumínio a partir do próximo mês."},
    {1010808, "CABO DE EMBREAGEM",                   "125 CC COMPLETO",          0, 4,  260, "M", "UN",  "87141000", "0100700", "00", "01", 0,
     "", ""},
    {1010909, "PNEUMATICO ARO 26 X 1.95 BICICLETA",  "CRAVO MTB",                0, 2,  230, "B", "UN",  "40115000", "1600300", "60", "04", 0,
     "", ""},
    {2020101, "BICICLETA USADA ARO 29 ALUMINIO",     "21 MARCHAS REVISADA",      4, 6, 1016, "B", "UN",  "87120010", "",        "00", "01", 0,
     "Revisão completa, pneus novos.", ""},
    {2020202, "BICICLETA ARO 26 MTB 18 MARCHAS",     "QUADRO ACO",               2, 6,  300, "B", "UN",  "87120010", "",        "00", "01", 0,
     "Montagem na loja antes da entrega.", ""},
    {2020303, "BICICLETA ELETRICA ARO 26 350W",      "BATERIA LITIO 36V",        5, 7,  300, "B", "UN",  "87116000", "",        "00", "01", 0,
     "", "Autonomia de até 40 km por carga."},
    {2020404, "KIT MONTAGEM GUIDAO BMX",             "ACO CROMADO",              4, 3,  310, "B", "KIT", "87149990", "",        "00", "01", 0,
     "", ""},
    {3030101, "INTERCOMUNICADOR BLUETOOTH CAPACETE", "ALCANCE 800 M PAR",        1, 5,  400, "O", "PAR", "85176277", "2106400", "00", "01", 1,
     "Importação direta; preço acompanha o dólar.", ""},
    {3030202, "LUVA MOTOCICLISTA COURO",             "TAMANHO G",                1, 3,  410, "O", "PAR", "42032100", "",        "00", "01", 0,
     "", ""},
    {3030303, "CAPACETE FECHADO 58",                 "PRETO BRILHANTE",          1, 3,  430, "O", "UN",  "65061000", "",        "00", "01", 0,
     "", "Viseira fumê inclusa."},
    {4040101, "CARRO MAO CACAMBA 60 L",              "RODA MACICA",              0, 8,  500, "O", "UN",  "87168000", "",        "00", "01", 0,
     "", ""},
    {4040202, "RETROVISOR UNIVERSAL PAR",            "ROSCA 10 MM",              1, 1,  420, "M", "PAR", "87141000", "0100700", "00", "01", 0,
     "", ""},
};

// Purchase and commercial data of each family, same order as Familias.
// valorNota: invoice value of one unit; pedido: the order value as a share of the invoice;
// ipi, frete, icms, st: purchase percentages; margem: the margin aimed at (%); promocoes:
// the tables with a member ("5" = 50000 ... "9" = 90000); calcAuto: "SIM", "NAO" or none
// (null in the table); calculada: the stores hold earlier calculations; vendas: weight of
// the family in the sales; chegadas: arrivals in the last year (0: none recorded).
struct Comercial {
    int codigo;
    int fornecedor;
    double valorNota;
    double pedido;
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
    int chegadas;
};

inline constexpr Comercial Comerciais[] = {
//   codigo   forn  nota     pedido ipi  frete icms  st    margem promocoes emb calcAuto calculada vendas chegadas
    {1010101, 101,   18.40, 1.00,  5.0, 2.5, 12.0,  0.0, 20.0, "56789",  10, "SIM",   true,  14, 6},
    {1010202, 102,   96.50, 1.00,  0.0, 2.0,  0.0,  9.5, 18.0, "56789",   1, "SIM",   true,   8, 5},
    {1010303, 102,  142.00, 0.97,  0.0, 1.5,  0.0, 11.0, 15.0, "56",      1, "SIM",   true,   9, 5},
    {1010404, 102,   21.30, 1.00,  0.0, 1.5,  0.0, 10.0, 22.0, "58",      5, "SIM",   true,  11, 6},
    {1010505, 105,   19.80, 1.00,  0.0, 3.0,  0.0, 12.5, 16.0, "567",    24, "SIM",   true,  20, 7},
    {1010606, 105,    9.60, 1.00,  0.0, 3.0,  0.0, 12.5, 25.0, "",       12, "NAO",   true,   4, 3},
    {1010707, 101,   14.20, 1.00,  5.0, 2.5,  7.0,  0.0, 24.0, "5",      12, "SIM",   true,   5, 3},
    {1010808, 101,   12.40, 1.00,  0.0, 2.5, 12.0,  0.0, 22.0, "5678",   10, nullptr, true,   7, 4},
    {1010909, 102,   34.90, 1.00,  0.0, 2.0,  0.0, 10.0, 21.0, "5",       2, "SIM",   true,   6, 4},
    {2020101, 103,  650.00, 1.00,  0.0, 0.0,  0.0,  0.0, 15.0, "",        1, "NAO",   true,   1, 0},
    {2020202, 103,  520.00, 1.00,  0.0, 3.0, 12.0,  0.0, 14.0, "579",     1, "SIM",   true,   3, 4},
    {2020303, 103, 3150.00, 1.00,  0.0, 2.0, 12.0,  0.0, 12.0, "5",       1, "SIM",   true,   1, 2},
    {2020404, 103,   38.00, 1.00,  0.0, 2.5, 12.0,  0.0, 23.0, "6",       1, "SIM",   true,   2, 3},
    {3030101, 104,  210.00, 1.00, 15.0, 0.0,  4.0,  0.0, 18.0, "56",      1, "SIM",   true,   2, 2},
    {3030202, 101,   48.00, 1.00,  0.0, 2.5, 12.0,  0.0, 24.0, "68",      1, "NAO",   true,   3, 3},
    {3030303, 101,  185.00, 1.02,  0.0, 2.5, 12.0,  0.0, 17.0, "567",     1, "SIM",   true,   4, 3},
    {4040101, 101,  145.00, 1.00,  5.0, 4.0, 12.0,  0.0, 18.0, "",        1, "NAO",   true,   0, 1},
    {4040202, 101,   22.00, 1.00,  0.0, 2.5, 12.0,  0.0, 26.0, "5",       2, "SIM",   false,  6, 3},
};

// Dollar rates of the imported family's last purchase (negotiated, calculated, paid,
// recalculated) and how many days before today each was quoted.
struct CotacaoDolar { double taxa; int diasAtras; };
inline constexpr CotacaoDolar CotacoesImportado[4] = {{5.08, 75}, {5.34, 70}, {5.12, 48}, {5.21, 46}};
inline constexpr double DolarEntrada = 5.12;
inline constexpr double DolarEntradaCalculado = 5.34;

// Family flags (n_promocao). Flag 2 of 10 or 20 is a restricted promotion (see Direitos),
// so users without the promotions right cannot change those prices.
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
    {1010202, "S", "", "", "COMPRAR SOMENTE COM PEDIDO MÍNIMO DE 20 KITS"},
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

// Promotion-table memberships (Tabela). lojas: the store keys holding the row; empty = all.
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
    {"TARMELO", 1010303, 0.72},
};

// The member that was never calculated, and the families MIRTO keeps with a CAT of 80.
inline constexpr int MembroSemCalculo = 9010202;
inline constexpr int FamiliasCat80Mirto[] = {1010101, 3030202};

// Families whose last calculation came from a batch run, and the spreadsheet it read.
inline constexpr int FamiliasCalculoLote[] = {1010505, 1010606};
inline constexpr const char *PlanilhaLote = "REAJUSTE LUBRIFICANTES.xlsx";
// The products with a price history, and how many rows each goes back (the newest is the
// product's calculation); the brake pad has the longest.
struct HistoricoDemo {
    int codigo;
    int pontos;
};
inline constexpr HistoricoDemo Historicos[] = {{1010101, 14}, {3030202, 5}, {2020101, 4}, {5010101, 6}};
inline constexpr const char *PlanilhaReajuste = "REAJUSTE TRIMESTRAL.xlsx";

// A workbook of new cash prices for the batch window's "Importar Excel", written beside
// the databases with the column mapping it is read by (code, store, price 1).
inline constexpr const char *PlanilhaPrecos = "precos.xlsx";
struct PrecoPlanilha { int codigo; double preco1; };
inline constexpr PrecoPlanilha PrecosPlanilha[] = {{1010101, 52.90}, {1010808, 24.90}, {3030202, 99.90}};
inline constexpr const char *MapeamentoPlanilha =
    "[LINHA]\nCabecalho=1\n[COLUNA]\nCodigo=A\nEmpresa=B\n[NORMAL]\nPreco1=C\n";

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

// Sales every store has of the brake pad family, so that its footer and the general view
// show a figure in every cell: recent sales of each table's member (one paid in cash),
// older ones for the 90 and 366-day rows, and a transfer of each member.
inline constexpr VendaFixa VendasFixasLojas[] = {
    {4, "VENDA", 1010101, 3, 1},
    {5, "VENDA", 5010101, 2, 2},
    {6, "VENDA", 6010101, 2, 3},
    {7, "VENDA", 7010101, 1, 4},
    {8, "VENDA", 8010101, 2, 2},
    {9, "VENDA", 9010101, 1, 1},
    {45, "VENDA", 1010101, 4, 2},
    {200, "VENDA", 5010101, 3, 3},
    {14, "TRANSFERENCIA", 1010101, 5, 0},
    {15, "TRANSFERENCIA", 5010101, 2, 0},
    {16, "TRANSFERENCIA", 6010101, 1, 0},
    {17, "TRANSFERENCIA", 7010101, 3, 0},
    {18, "TRANSFERENCIA", 8010101, 2, 0},
};

// Standard prices: every x,90 from 0,90 to 99,90, then every 5 reais up to 999,90.
struct FaixaPrecoPadrao { double de, ate, passo; };
inline constexpr FaixaPrecoPadrao FaixasPrecoPadrao[] = {{0.90, 99.90, 1.0}, {104.90, 999.90, 5.0}};

} // namespace demo
