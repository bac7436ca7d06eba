// The formulas of the exact steps and forms, set in MathML Core from the program's
// description of each (MathToken): numbers, names with their subscripts, operators,
// stacked fractions and parentheses, in rows where the program breaks a long working.
// Nothing is parsed: each token becomes its element.
/* global MathToken */
/* exported newFormula */

const mathNamespace = 'http://www.w3.org/1998/Math/MathML';

// A formula in the making: `token(kind, text, subscript)` for each of the program's tokens,
// then `rows()`, one `math` element a row.
function newFormula() {
  const made = (name, ...children) => {
    const node = document.createElementNS(mathNamespace, name);
    node.append(...children);
    return node;
  };
  const leaf = (name, text) => {
    const node = document.createElementNS(mathNamespace, name);
    node.textContent = text;
    return node;
  };
  // The rows, and the numerator and denominator of each open fraction, are lists of elements
  // until they are complete: a part of one element needs no mrow around it, and fewer
  // elements are made, and laid out, faster. A row keeps its own mrow, which holds it
  // together as one formula where a style sets its math element as a plain box (on paper).
  const rows = [];
  // Where the next token goes: the row, or the numerator or denominator of an open fraction,
  // each with the fraction's parts and the list the fraction goes into once complete.
  let containers = [];
  const newRow = () => {
    const row = [];
    rows.push(row);
    containers = [{ list: row }];
  };
  newRow();
  const here = () => containers[containers.length - 1].list;
  const part = (list) => (list.length === 1 ? list[0] : made('mrow', ...list));
  return {
    token(kind, text, subscript) {
      switch (kind) {
        case MathToken.Number:
          here().push(leaf('mn', text));
          break;
        case MathToken.Variable: {
          // Δy: the difference, an upright Δ set close to it, of y, in italics as any variable.
          const difference = text.startsWith('\u0394') && text.length > 1;
          const name = leaf('mi', difference ? text.slice(1) : text);
          const subscripted = subscript > 0 ? made('msub', name, leaf('mn', String(subscript))) : name;
          if (difference) {
            const delta = leaf('mo', '\u0394');
            delta.setAttribute('lspace', '0');
            delta.setAttribute('rspace', '0');
            here().push(delta);
          }
          here().push(subscripted);
          break;
        }
        case MathToken.Operator: {
          // A minus that follows no number, name, fraction or closing parenthesis is a sign,
          // set close to what it belongs to, not spaced as a subtraction.
          const list = here();
          const before = list[list.length - 1];
          const operator = leaf('mo', text);
          const sign = before === undefined || (before.localName === 'mo' && before.textContent !== ')');
          if (text === '\u2212' && sign) {
            operator.setAttribute('form', 'prefix');
          }
          list.push(operator);
          break;
        }
        case MathToken.FractionBegin: {
          const fraction = { numerator: [], denominator: [], into: here() };
          containers.push({ list: fraction.denominator, fraction }, { list: fraction.numerator });
          break;
        }
        // From the numerator on to the denominator, and from it back out of the fraction.
        case MathToken.FractionBar:
          containers.pop();
          break;
        case MathToken.FractionEnd: {
          const { fraction } = containers.pop();
          fraction.into.push(made('mfrac', part(fraction.numerator), part(fraction.denominator)));
          break;
        }
        case MathToken.OpenParenthesis:
          here().push(leaf('mo', '('));
          break;
        case MathToken.CloseParenthesis:
          here().push(leaf('mo', ')'));
          break;
        case MathToken.RowBreak:
          newRow();
          break;
      }
    },
    // Set as displayed mathematics: a fraction's numerator and denominator in the text's
    // own size, as on a textbook's page, not shrunk as within a line of text.
    rows() {
      return rows.map((row) => {
        const math = made('math', made('mrow', ...row));
        math.setAttribute('display', 'block');
        return math;
      });
    },
  };
}
