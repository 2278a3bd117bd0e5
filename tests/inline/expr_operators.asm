; expressions: each operator, precedence, blanks, notations, 32-bit arithmetic
	org $1000
; each binary operator on small numbers
	fdb 1+2 ; @1000 => 00 03
	fdb 7-9 ; => FF FE
	fdb 6*7 ; => 00 2A
	fdb 100/7 ; => 00 0E
	fdb 100%7 ; => 00 02
	fdb 6&3 ; => 00 02
	fdb 6|3 ; => 00 07
	fdb 6^3 ; => 00 05
	fdb 1<<7 ; => 00 80
	fdb $80>>3 ; => 00 10
	fdb 1<2,2<1,2<=2,3<=2 ; => 00 01 00 00 00 01 00 00
	fdb 3>2,2>3,2>=3,3>=3 ; => 00 01 00 00 00 00 00 01
	fdb 3==3,3==4,3!=3,3!=4 ; => 00 01 00 00 00 00 00 01
	fdb -1<0,0>-1 ; => 00 01 00 01
; unary operators, also stacked and after a binary operator
	fdb +5,--5,-(2+3) ; => 00 05 00 05 FF FB
	fdb ~0,~$F0,-~5,~-1 ; => FF FF FF 0F 00 06 00 00
	fdb 2*-3,-2*-3,10- -5 ; => FF FA 00 06 00 0F
	fdb -$10,-'A',~0<<4 ; => FF F0 FF BF FF F0
; precedence and associativity as in C
	fdb 1+2*3,(1+2)*3 ; => 00 07 00 09
	fdb 10-2-3,100/10/5,2*3%4 ; => 00 05 00 02 00 02
	fdb 2+1<<2,1<<2<<1,$40>>2>>1 ; => 00 0C 00 08 00 08
	fdb 1<<4<17,1==2>1,2&2==2 ; => 00 01 00 01 00 00
	fdb 6&3^1|8,1|6^3,3^1&2 ; => 00 0B 00 05 00 03
	fdb ((2)),(1+(2*(3+4))) ; => 00 02 00 0F
; blanks between the tokens
	fdb ( 1 + 2 ) * 3 ; => 00 09
	fdb 1 << 4 | 1 ; => 00 11
	fcb 1 +1, 2 - 1 ; => 02 01
	ldaa # 2 * 3 ; => 86 06
; every number notation as an operand
	fdb %1010,%11111111+1,%0 ; => 00 0A 01 00 00 00
	fdb @17,@777,@0+1 ; => 00 0F 01 FF 00 01
	fdb !10+10t,1Fh+$10,ff+1,abc*2 ; => 00 14 00 2F 01 00 15 78
	fdb 'A'+1,'a'-'A',"A"*2,' '|1 ; => 00 42 00 20 00 82 00 21
; '*' and '%' read by position
	org $1200
	fdb * ; @1200 => 12 00
	fdb *,* ; @1202 => 12 02 12 02
	fdb *+2,*-* ; @1206 => 12 08 00 00
	fdb **2,2** ; @120A => 24 14 24 14
	fdb 7%%11,%111%%101,%1*%11 ; => 00 01 00 02 00 03
; 32-bit values as C computes them, with overflow wrapping
	org $1300
	dc.l $12345678+1 ; @1300 => 12 34 56 79
	dc.l $7FFFFFFF+1 ; => 80 00 00 00
	dc.l $10000*$10000,$40000000<<1 ; => 00 00 00 00 80 00 00 00
	dc.l (-$7FFFFFFF-1)/-1,(-$7FFFFFFF-1)%-1 ; => 80 00 00 00 00 00 00 00
	dc.l 1<<31,1<<31>>31,(1<<31)<0 ; => 80 00 00 00 FF FF FF FF 00 00 00 01
	dc.l -7/2,-7%2,7/-2,7%-2,-7%-2 ; => FF FF FF FD FF FF FF FF FF FF FF FD 00 00 00 01 FF FF FF FF
	dc.l -8>>1,8>>1 ; => FF FF FF FC 00 00 00 04
; shifts by a negative count or by 32 or more
	dc.l 1<<32,1<<40,1<<-1,5<<31 ; => 00 00 00 00 00 00 00 00 00 00 00 00 80 00 00 00
	dc.l 8>>32,8>>-1,-8>>32,-8>>-1,-1>>99 ; => 00 00 00 00 00 00 00 00 FF FF FF FF FF FF FF FF FF FF FF FF
	dc.l 1<<31-1,$40000000>>31 ; => 40 00 00 00 00 00 00 00
; the result takes the range checks of a number in its place
	org $1400
	ldaa #200+55 ; @1400 => 86 FF
	ldaa #200+56 ; => - | error: Value 256 does not fit in 8 bits
	ldaa #-64*2 ; @1402 => 86 80
	ldaa #-64*2-1 ; => - | error: Value -129 does not fit in 8 bits
	ldaa #~$7F ; @1404 => 86 80
	ldd #$FFFF+1 ; => - | error: Value $10000 is out of the 16-bit range
	ldd #-$10000 ; => - | error: Value -$10000 is out of the 16-bit range
	fcb $100+1,-(1) ; @1406 => 01 FF | error: Warning: Value 257 truncated to $01
	fdb $12345+1 ; => 23 46 | error: Warning: Value 74566 truncated to $2346
;---
; forms that are no complete expression keep their diagnostics
	org $1000
	ldaa #1+ ; error: Expected a value after '+'
	fdb 1+ ; error: Expected a value after '+'
	ldaa #1 2 ; error: Unexpected text after the statement: 2
	ldaa #(1 ; error: Expected integer or symbol: (1
	nop ; => A7
;---
	org $1000
	ldaa #1/0 ; error: Division by zero.
	ldaa #5%0 ; error: Division by zero.
	nop ; @1000 => A7
