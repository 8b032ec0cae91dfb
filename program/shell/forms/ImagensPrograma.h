// The pictures of the main window's image lists (folders, item categories, actions) and of
// its toolbar buttons, drawn in code. None uses pure green or pure red: those are the
// transparent colours of the folder and action pictures on tools.
#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>

namespace zub {

// Keys: the five folder names and "lt".
QIcon FiguraPasta(const QString& chave);
// Keys: "AEnviar", "Enviado".
QIcon FiguraCategoria(const QString& chave);
// Keys: "Pesquisar", "Novo", "Excluir", "Editar", "RelacaoConsulta", "RelatCritica",
// "Relatorios", "GeraArquivo", "CopiaNota", "lt".
QIcon FiguraAcao(const QString& chave);
// The toolbar buttons by tool name; an empty icon for a tool without a picture.
QIcon FiguraFerramenta(const QString& nome);

const QStringList& ChavesPastas();
const QStringList& ChavesCategorias();
const QStringList& ChavesAcoes();

} // namespace zub
