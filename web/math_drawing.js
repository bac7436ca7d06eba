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
  // each with the fraction's parts, and whether what it holds so far ends in an operand (a
  // number, a name, a fraction or a closing parenthesis), after which a minus subtracts.
  let containers = [];
  const newRow = () => {
    const row = [];
    rows.push(row);
    containers = [{ list: row, afterOperand: false }];
  };
  newRow();
  const put = (node, operand) => {
    const here = containers[containers.length - 1];
    here.list.push(node);
    here.afterOperand = operand;
  };
  const part = (list) => (list.length === 1 ? list[0] : made('mrow', ...list));
  return {
    token(kind, text, subscript) {
      switch (kind) {
        case MathToken.Number:
          put(leaf('mn', text), true);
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
            put(delta, false);
          }
          put(subscripted, true);
          break;
        }
        case MathToken.Operator: {
          // A minus that follows no operand is a sign, set close to what it belongs to, not
          // spaced as a subtraction.
          const operator = leaf('mo', text);
          if (text === '\u2212' && !containers[containers.length - 1].afterOperand) {
            operator.setAttribute('form', 'prefix');
          }
          put(operator, false);
          break;
        }
        case MathToken.FractionBegin: {
          const fraction = { numerator: [], denominator: [] };
          containers.push(
            { list: fraction.denominator, afterOperand: false, fraction },
            { list: fraction.numerator, afterOperand: false },
          );
          break;
        }
        // From the numerator on to the denominator, and from it back out of the fraction.
        case MathToken.FractionBar:
          containers.pop();
          break;
        // The fraction goes where it began, now the innermost open container again.
        case MathToken.FractionEnd: {
          const { fraction } = containers.pop();
          put(made('mfrac', part(fraction.numerator), part(fraction.denominator)), true);
          break;
        }
        case MathToken.OpenParenthesis:
          put(leaf('mo', '('), false);
          break;
        case MathToken.CloseParenthesis:
          put(leaf('mo', ')'), true);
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
