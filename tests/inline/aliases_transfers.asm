; aliases with fixed bytes, SEX, TFR and EXG
	abx ; => 1A E5
	aby ; => 19 ED
	clc ; => 10 FE
	cli ; => 10 EF
	clv ; => 10 FD
	des ; => 1B 9F
	ins ; => 1B 81
	lsla ; => 48
	lslb ; => 58
	lsld ; => 59
	sec ; => 14 01
	sei ; => 14 10
	sev ; => 14 02
	tap ; => B7 02
	tpa ; => B7 20
	tsx ; => B7 75
	tsy ; => B7 76
	txs ; => B7 57
	tys ; => B7 67
	xgdx ; => B7 C5
	xgdy ; => B7 C6
	ABX ; => 1A E5
	XgDy ; => B7 C6
	abx 5 ; error: abx takes no operand: 5

	sex a,d ; => B7 04
	sex b,y ; => B7 16
	sex b,x ; => B7 15
	SEX CCR,SP ; => B7 27
	sex a , x ; => B7 05
	sex x,d ; error: Invalid register.  Expected one of {A,B,CCR}: x
	sex a d ; => B7 04
	sex a,b ; error: Invalid register.  Expected one of {D,X,Y,SP}: b
	sex ; error: Expected an operand: sex takes two
	sex a,pc ; error: Invalid register.  Expected one of {D,X,Y,SP}: pc

	tfr a,b ; => B7 01
	tfr d,x ; => B7 45
	tfr ccr,a ; => B7 20
	tfr x,a ; => B7 50
	tfr sp,ccr ; => B7 72
	tfr y,y ; => B7 66
	exg x,y ; => B7 D6
	exg a,b ; => B7 81
	exg d,sp ; => B7 C7
	EXG CCR,B ; => B7 A1
	TFR A , B ; => B7 01
	tfr pc,a ; error: Invalid register in operand 1.
	exg a,pc ; error: Invalid register in operand 2.
	tfr pc,pc ; error: Invalid register in operand 1. | error: Invalid register in operand 2.
	tfr a,b,c ; error: Unexpected text after the statement: ,c
